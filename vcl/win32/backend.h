// The layer's backend over the Win32 API (wide functions throughout): one
// class per part of the seam, each in the file named for it.
#pragma once

#include "vcl/backend.h"

namespace vcl::win32 {

// form_windows.cpp; its icons, form_icons.cpp
class Win32FormWindows final : public FormWindows {
 public:
  WindowHandle Create(const FormParams& params, FormSink& sink) override;
  void Show(WindowHandle form, ShowCommand command) override;
  void SetTitle(WindowHandle form, const String& title) override;
  TRect ClientRect(WindowHandle form) override;
  TRect Bounds(WindowHandle form) override;
  void SetBounds(WindowHandle form, const TRect& bounds) override;
  FormPlacement Placement(WindowHandle form) override;
  void SetRestoredBounds(WindowHandle form, const TRect& bounds) override;
  void HoldSessionEnd(WindowHandle form, const String& reason) override;
  void ReleaseSessionEnd(WindowHandle form) override;
  int PixelsPerInch(WindowHandle form) override;
  void SetIcons(WindowHandle form, int pixelsPerInch) override;
  void Detach(WindowHandle form) override;
  void Destroy(WindowHandle form) override;
};

// label_windows.cpp
class Win32LabelWindows final : public LabelWindows {
 public:
  WindowHandle Create(WindowHandle form, const TRect& bounds, LabelSink& sink) override;
  void SetText(WindowHandle label, const String& text) override;
  void Move(WindowHandle label, const TRect& bounds) override;
  void Invalidate(WindowHandle label) override;
  void Update(WindowHandle label) override;
  void Destroy(WindowHandle label) override;
};

// timers.cpp
class Win32Timers final : public Timers {
 public:
  TimerHandle Create(TimerSink& sink) override;
  bool Start(TimerHandle timer, unsigned milliseconds) override;
  void Stop(TimerHandle timer) override;
  void Destroy(TimerHandle timer) override;
};

// system.cpp
class Win32System final : public System {
 public:
  ShowCommand LaunchShowCommand() override;
  String LocaleDecimalSeparator() override;
  bool HasSse() override;
  void ShowErrorBox(WindowHandle owner, const String& text) override;
  void Sleep(unsigned milliseconds) override;
  Handled HandleMessage() override;
  void Quit() override;
};

using Win32Backend = BackendOf<Win32FormWindows, Win32LabelWindows, Win32Timers, Win32System>;

}  // namespace vcl::win32
