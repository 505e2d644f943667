#include "vcl/application.h"

#include <exception>
#include <utility>

#include "vcl/form.h"
#include "vcl/format_settings.h"
#include "vcl/mxcsr.h"
#include "vcl/program_floating_point.h"
#include "vcl/widen.h"
#include "vcl/x87.h"

namespace vcl {
namespace {

// Nothing may unwind into the platform's own frames.
void RunShowingFaults(TApplication& application, FunctionRef handler) {
  try {
    handler();
  } catch (...) {
    application.ShowCurrentException();
  }
}

}  // namespace

TApplication* Application = nullptr;

TApplication::TApplication(vcl::Backend& backend) : TComponent(this, &backend), backend_(backend) {
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  MainForm = nullptr;
  if (Application == this) Application = nullptr;
}

// Before anything computes, and before the library is called: a library
// bound at load time has run its own start-up code already, and may have
// left its own state.
void TApplication::Initialize() {
  SetX87Control(kFpuControl);
  sse_ = backend_.System().HasSse();
  if (sse_) SetMxcsr(kMxcsr);
  FormatSettings = ReadFormatSettings(backend_);
}

void TApplication::Run() {
  if (!MainForm || terminated_) return;
  // The first window opens as the launcher asked (maximised from a shortcut,
  // minimised from the Startup folder), as a Windows program passes nCmdShow
  // to its first ShowWindow; asked nothing, it opens as stored.
  const ShowCommand asked = backend_.System().LaunchShowCommand();
  MainForm->Show(asked == ShowCommand::Default ? ShowCommand::Normal : asked);
  // The flag, checked after every event, ends the loop even when a message
  // loop inside a foreign call has taken the quit message. A quit the
  // program did not post (a library's helper window, another program) is
  // dropped: only the close sequence ends the program, with the release.
  while (!terminated_) {
    if (backend_.System().HandleMessage() == System::Handled::NothingLeft) terminated_ = true;
  }
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  backend_.System().Quit();
}

void TApplication::Dispatch(FunctionRef handler) {
  ++dispatching_;
  if (InForeignCall()) {
    const ProgramFloatingPoint own(sse_);  // the error box too
    RunShowingFaults(*this, handler);
  } else {
    RunShowingFaults(*this, handler);
  }
  // Outermost: the handler that made a foreign call is done, so a close that
  // arrived inside the call runs now, before the loop waits again.
  if (--dispatching_ == 0 && formToCloseLater_) std::exchange(formToCloseLater_, nullptr)->Close();
}

void TApplication::ShowCurrentException() {
  try {
    throw;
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
    backend_.System().ShowErrorBox(MainForm ? MainForm->Handle() : 0, exception.Message());
  } catch (...) {
    // Nowhere left to report it.
  }
}

void TApplication::RereadFormatSettings() {
  FormatSettings = ReadFormatSettings(backend_);
}

TApplication::ForeignCall::ForeignCall() : application_(Application) {
  if (application_) ++application_->foreignCalls_;
}

TApplication::ForeignCall::~ForeignCall() {
  if (application_) --application_->foreignCalls_;
}

}  // namespace vcl
