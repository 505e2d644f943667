// A top-level window built from its stored description.
//
// Creation applies the description (window, fonts, components, scaled to the
// density of the monitor the window opens on), then runs OnCreate. OnResize
// runs on every size change from the first showing on, never while the
// description is being applied, and once after every change of density.
#pragma once

#include <vector>

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/property.h"

namespace vcl {

struct TFormDescription;
class TLabel;

// What OnClose is handed, in the platform's shape. The layer has one close
// action and this is it: the close goes on, and the main form's ends the
// application, which frees the form. A handler leaves it as it is (it can
// set no other), so the close reads nothing back.
enum TCloseAction : int { caFree };

class TForm : public TComponent, private FormSink {
  String GetCaption() const { return caption_; }
  void SetCaption(const String& caption);

 public:
  TForm(TComponent* owner, const TFormDescription& description);
  ~TForm() override;

  Property<TForm, String, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
  // As stored, scaled to the window's density, at creation and at every
  // change. It shows nowhere: a label has its own font.
  TFont* const Font;

  // Builds the form from its stored description, then runs OnCreate.
  void AfterConstruction();
  // The variable that holds this form (Application->CreateForm's) is null
  // again once the form is freed.
  template <class T>
  void ClearWhenFreed(T*& reference) {
    heldBy_ = &reference;
    clearHeldBy_ = [](void* held) { *static_cast<T**>(held) = nullptr; };
  }
  void Show(ShowCommand command = ShowCommand::Normal);
  // The close sequence: OnClose, then the end of the application for the
  // main form. Asked for inside a foreign call, it runs after the handler.
  void Close();
  // True only while OnClose runs (the release and its pause): a tick then is
  // dropped, and a close asked meanwhile is the one already running.
  bool OnCloseRunning() const { return onCloseRunning_; }

  TColor Color() const { return color_; }
  WindowHandle Handle() const { return handle_; }
  // The density of the monitor the window is on.
  int PixelsPerInch() const { return pixelsPerInch_; }

 private:
  void ClientSizeChanged(int clientWidth, int clientHeight) override;
  void CloseRequested() override;
  bool SessionEndAsked() override;
  void SessionEnding() override;
  void SessionEndCancelled() override;
  void SystemSettingChanged(std::wstring_view area) override;
  void PixelsPerInchChanged(int pixelsPerInch, const TRect& suggested) override;
  TRect OuterSizeAt(int pixelsPerInch, const TRect& pending) override;
  void ColorsChanged() override;

  void BuildFromDescription();
  void KeepUserSize(const TRect& outer);
  // The outer size the reference scales to at pixelsPerInch, at the origin.
  TRect SizeAt(int pixelsPerInch) const;
  void ChangePixelsPerInch(int pixelsPerInch, const TRect& suggested);
  void ScaleFontToDensity();
  void AlignControls();
  void Resize();  // runs OnResize

  const TFormDescription& description_;
  TFont font_;
  String caption_;
  TColor color_;
  int pixelsPerInch_;
  WindowHandle handle_ = 0;
  TRect client_;
  // The outer size every change of density scales from, and its density:
  // the size at creation, or the one the user gave since the last change.
  TRect reference_;
  int referencePixelsPerInch_ = 0;
  TRect placed_;  // the outer rectangle, or the one to restore to, the last change of density set
  // The controls AlignControls places, kept apart from the owned components
  // so that finding them needs no run-time type check.
  std::vector<TLabel*> controls_;
  bool loading_ = false;
  bool rescaling_ = false;    // a change of density is placing the window
  bool onResizeRan_ = false;  // from then on only a new size runs it again
  bool onCloseRunning_ = false;
  bool sessionEndHeld_ = false;  // held back inside a call, the close to follow it
  bool userClosedInCall_ = false;
  void* heldBy_ = nullptr;  // ClearWhenFreed's variable, and how it is cleared
  void (*clearHeldBy_)(void*) = nullptr;
};

}  // namespace vcl
