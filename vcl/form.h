// A top-level window built from its stored description.
//
// Creation applies the description (window, fonts, components, scaled to the
// screen's density), then runs OnCreate. OnResize runs on every size change
// from the first showing on, never while the description is being applied.
#pragma once

#include <vector>

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/property.h"

namespace vcl {

struct TFormDescription;
class TLabel;

enum TCloseAction : int { caNone, caHide, caFree, caMinimize };

class TForm : public TComponent, private FormSink {
  String GetCaption() const { return caption_; }
  void SetCaption(const String& caption);
  int GetClientHeight() const { return client_.Height; }
  int GetClientWidth() const { return client_.Width; }

 public:
  TForm(TComponent* owner, const TFormDescription& description);
  ~TForm() override;

  Property<TForm, String, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
  ReadOnlyProperty<TForm, int, &TForm::GetClientHeight> ClientHeight{this};
  ReadOnlyProperty<TForm, int, &TForm::GetClientWidth> ClientWidth{this};
  TFont* const Font;

  // Applies the stored description, then runs OnCreate.
  void AfterConstruction();
  void Show();
  // The close sequence: OnClose, then the end of the application for the
  // main form. Asked for inside a foreign call, it runs after the handler.
  void Close();
  bool Closing() const { return closing_; }

  TColor Color() const { return color_; }
  WindowHandle Handle() const { return handle_; }
  int PixelsPerInch() const { return pixelsPerInch_; }

 private:
  void Sized(int clientWidth, int clientHeight) override;
  void CloseRequested() override;
  void SessionEnding() override;
  void SettingsChanged(const String& area) override;

  void ReadDescription();
  void AlignControls();
  void Resize();

  const TFormDescription& description_;
  TFont font_{96};
  String caption_;
  TColor color_;
  int pixelsPerInch_ = 96;
  WindowHandle handle_ = 0;
  TRect client_;
  // The controls AlignControls places, kept apart from the owned components
  // so that finding them needs no run-time type check.
  std::vector<TLabel*> controls_;
  bool loading_ = false;
  bool resized_ = false;  // OnResize has run; from then on only a new size runs it again
  bool closing_ = false;
};

}  // namespace vcl
