// A line of text in a child window of its own, so that its text can be read
// back by the system (WM_GETTEXT, screen readers) and repainted on its own.
#pragma once

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/property.h"

namespace vcl {

class TForm;
struct TLabelDescription;

class TLabel : public TComponent, private LabelSink {
  String GetCaption() const { return caption_; }
  void SetCaption(const String& caption);
  int GetHeight() const { return bounds_.Height; }

 public:
  // Built at the place its alignment gives (bounds), its font stored at
  // designPixelsPerInch scaled to the form's density.
  TLabel(TForm* form, const TLabelDescription& description, int designPixelsPerInch,
         const TRect& bounds);
  ~TLabel() override;

  Property<TLabel, String, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
  // The placement follows Align: the form sets the bounds.
  ReadOnlyProperty<TLabel, int, &TLabel::GetHeight> Height{this};
  TFont* const Font;

  // Marks the label for the next paint, then paints it before returning.
  void Repaint();
  // Marks the whole label for the next paint. The system keeps what is to
  // be painted and merges the requests: however often asked, one paint.
  void Invalidate();
  // The user's decimal separator changed: a caption that is a number as
  // FloatToStrF writes it shows the new one now, not at the next reading.
  void FollowDecimalSeparator();

  TAlign Align() const { return align_; }
  // Called by the form when its client area changes.
  void SetBounds(const TRect& bounds);
  WindowHandle Handle() const { return handle_; }

 private:
  void Paint(Canvas& canvas) override;

  TFont font_;
  TRect bounds_;
  String caption_;
  wchar_t captionSeparator_;  // the user's decimal separator when the caption was set
  TAlign align_;
  TAlignment alignment_;
  TColor color_;  // the form's
  WindowHandle handle_ = 0;
};

}  // namespace vcl
