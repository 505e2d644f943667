#include "vcl/label.h"

#include "vcl/description.h"
#include "vcl/form.h"
#include "vcl/system.h"

namespace vcl {
namespace {

TRect Scale(const TRect& r, int ppi, int designPpi) {
  return {MulDiv(r.Left, ppi, designPpi), MulDiv(r.Top, ppi, designPpi),
          MulDiv(r.Width, ppi, designPpi), MulDiv(r.Height, ppi, designPpi)};
}

}  // namespace

TLabel::TLabel(TForm* form, const TLabelDescription& d, int designPpi)
    : TComponent(form),
      Font(&font_),
      font_(d.ParentFont ? form->PixelsPerInch() : designPpi),
      designBounds_(d.Bounds),
      designPpi_(designPpi),
      bounds_(Scale(d.Bounds, form->PixelsPerInch(), designPpi)),
      caption_(d.Caption),
      align_(d.Align),
      alignment_(d.Alignment),
      color_(form->Color()) {
  // Scaled the way a later change of density scales it.
  font_.Assign(d.ParentFont ? form->Font->Spec() : d.Font.Spec());
  font_.SetPixelsPerInch(form->PixelsPerInch());
  handle_ = Platform().CreateLabel(form->Handle(), bounds_, *this);
  Platform().SetText(handle_, caption_);
  font_.OnChange = [this] { Invalidate(); };
}

TLabel::~TLabel() {
  if (handle_) Platform().DestroyWindow(handle_);
}

void TLabel::SetCaption(const String& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Platform().SetText(handle_, caption_);
  Invalidate();
}

void TLabel::SetBounds(const TRect& bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Platform().SetBounds(handle_, bounds_);
}

void TLabel::SetPixelsPerInch(int ppi) {
  font_.SetPixelsPerInch(ppi);
  if (align_ == alNone) SetBounds(Scale(designBounds_, ppi, designPpi_));
}

void TLabel::Invalidate() {
  Platform().Invalidate(handle_);
}

void TLabel::Repaint() {
  Platform().Invalidate(handle_);
  Platform().Update(handle_);
}

void TLabel::Paint(Canvas& canvas) {
  const TRect area{0, 0, bounds_.Width, bounds_.Height};
  canvas.FillRect(area, color_);
  canvas.PaintText(area, caption_, font_.Spec(),
                   alignment_ == taCenter ? Canvas::CentreHorizontally : 0u);
}

}  // namespace vcl
