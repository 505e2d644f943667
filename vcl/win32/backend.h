// The layer's backend over the Win32 API (wide functions throughout).
#pragma once

#include "vcl/backend.h"

namespace vcl::win32 {

class Win32Backend final : public Backend {
 public:
  WindowHandle CreateFormWindow(const FormParams& params, FormSink& sink) override;
  ShowCommand LaunchShowCommand() override;
  void ShowForm(WindowHandle form, ShowCommand command) override;
  void SetCaption(WindowHandle window, const String& caption) override;
  TRect ClientRect(WindowHandle form) override;
  TRect FormBounds(WindowHandle form) override;
  void SetFormBounds(WindowHandle form, const TRect& bounds, bool clientSize) override;
  int PixelsPerInch(WindowHandle form) override;

  WindowHandle CreateLabel(WindowHandle parent, const TRect& bounds, LabelSink& sink) override;
  void SetBounds(WindowHandle label, const TRect& bounds) override;

  void Invalidate(WindowHandle window) override;
  void Update(WindowHandle window) override;
  void DestroyWindow(WindowHandle window) override;

  TimerHandle CreateTimer(TimerSink& sink) override;
  bool StartTimer(TimerHandle timer, unsigned milliseconds) override;
  void StopTimer(TimerHandle timer) override;
  void DestroyTimer(TimerHandle timer) override;

  String LocaleDecimalSeparator() override;
  void ShowErrorBox(WindowHandle owner, const String& text) override;
  void Sleep(unsigned milliseconds) override;
  bool HandleMessage() override;
  void Quit() override;
};

}  // namespace vcl::win32
