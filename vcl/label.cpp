#include "vcl/label.h"

#include "vcl/application.h"
#include "vcl/density.h"
#include "vcl/description.h"
#include "vcl/exception.h"
#include "vcl/float_to_str.h"
#include "vcl/form.h"
#include "vcl/format_settings.h"

namespace vcl {

TLabel::TLabel(TForm* form, const TLabelDescription& d, int designPixelsPerInch,
               const TRect& bounds)
    : TComponent(form),
      Font(&font_),
      font_(form->PixelsPerInch()),
      bounds_(bounds),
      caption_(d.Caption),
      captionSeparator_(FormatSettings.DecimalSeparator),
      align_(d.Align),
      alignment_(d.Alignment),
      color_(form->Color()) {
  font_.AssignScaled(d.Font, designPixelsPerInch);
  handle_ = Backend().Labels().Create(form->Handle(), bounds_, *this);
  // Without its window a label would ask the system to repaint every window.
  if (!handle_) throw EOutOfResources(L"Cannot create the label's window");
  Backend().Labels().SetText(handle_, caption_);
  font_.OnChange = [this] { Invalidate(); };
}

TLabel::~TLabel() {
  if (handle_) Backend().Labels().Destroy(handle_);
}

void TLabel::SetCaption(const String& caption) {
  captionSeparator_ = FormatSettings.DecimalSeparator;
  if (caption == caption_) return;
  caption_ = caption;
  Backend().Labels().SetText(handle_, caption_);
  Invalidate();
}

void TLabel::SetBounds(const TRect& bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Backend().Labels().Move(handle_, bounds_);
  // A paint still pending was asked for the old size: ask again for this one.
  Invalidate();
}

void TLabel::FollowDecimalSeparator() {
  const wchar_t was = captionSeparator_;
  SetCaption(WithDecimalSeparator(caption_, was, FormatSettings.DecimalSeparator));
}

void TLabel::Invalidate() {
  Backend().Labels().Invalidate(handle_);
}

void TLabel::Repaint() {
  Invalidate();
  Backend().Labels().Update(handle_);
}

void TLabel::Paint(Canvas& canvas) {
  App().Dispatch([&] {
    const TRect area{0, 0, bounds_.Width, bounds_.Height};
    // Composed off the screen: where the desktop does not compose windows
    // itself (XP, Classic, a remote session) the bare background would show
    // before the text on every paint of a resize.
    canvas.Composed(area, [&] {
      canvas.PaintText(area, color_, caption_, font_.Spec(),
                       alignment_ == taCenter ? Canvas::CentreHorizontally : 0u);
    });
  });
}

}  // namespace vcl
