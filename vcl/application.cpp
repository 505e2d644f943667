#include "vcl/application.h"

#include <exception>

#include "vcl/form.h"
#include "vcl/format_settings.h"
#include "vcl/guard.h"
#include "vcl/x87.h"

namespace vcl {

TApplication::TApplication(Backend& backend) : TComponent(this, &backend), backend_(backend) {}

TApplication::~TApplication() {
  DestroyComponents();
  MainForm = nullptr;
}

void TApplication::Initialize() {
  SetX87Control(kFpuControl);  // before anything computes
  GetFormatSettings(backend_);
}

void TApplication::Run() {
  if (!MainForm || terminated_) return;
  MainForm->Show();
  backend_.RunLoop();
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  backend_.Quit();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  // Nothing may unwind into the platform's own frames.
  try {
    handler();
  } catch (const Exception& e) {
    ShowException(e);
  } catch (const std::exception& e) {
    ShowException(Exception(Widen(e.what())));
  } catch (...) {
    ShowException(Exception(L"Unknown exception"));
  }
}

void TApplication::ShowException(const Exception& exception) {
  try {
    backend_.ShowErrorBox(MainForm ? MainForm->Handle() : 0, exception.Message());
  } catch (...) {
    // Nowhere left to report it.
  }
}

void TApplication::SettingsChanged() {
  GetFormatSettings(backend_);
}

void TApplication::Sleep(unsigned milliseconds) {
  backend_.Sleep(milliseconds);
}

}  // namespace vcl
