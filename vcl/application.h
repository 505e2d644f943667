// The application object: start-up, the event loop, the catch-all that turns
// a fault raised in any handler into the standard error box, and what may run
// while a handler is inside a call into foreign code.
#pragma once

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/exception.h"
#include "vcl/function_ref.h"

namespace vcl {

class TForm;

class TApplication : public TComponent {
 public:
  // The first one made becomes the program's Application.
  explicit TApplication(vcl::Backend& backend);
  ~TApplication() override;

  void Initialize();

  // Creates a form owned by the application; the first one becomes the main
  // form. The reference is null again once the form has been freed.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    form->ClearWhenFreed(reference);
    if (!MainForm) MainForm = form;
    form->AfterConstruction();
  }

  // Shows the main form as the launcher asked and dispatches events until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Runs a handler; whatever it raises is shown and the loop carries on.
  // A close held back while it ran goes ahead once it has finished. Inside
  // a foreign call it runs under the program's x87 and SSE state, and the
  // foreign code's is put back after it.
  void Dispatch(FunctionRef handler);
  void ShowException(const Exception& exception);
  // Shows the exception being handled, whatever it is; only inside a catch.
  void ShowCurrentException();

  // The user's regional settings changed: the number format is read again.
  void RereadFormatSettings();

  // Blocks the calling (the only) thread, straight through the platform.
  void Sleep(unsigned milliseconds) { backend_.System().Sleep(milliseconds); }

  // Marks a call into foreign code (a library the program loads) for as long as it
  // runs. Such code may run a message loop of its own and so dispatch our
  // events inside the call; while one is marked:
  // - a close waits until the handler that made the call has finished;
  // - a tick is dropped, and the timer ticks again a period later;
  // - a resize, a repaint, a change of density, colours or settings runs
  //   at once: none of them calls foreign code, and the window keeps up
  //   with its size and its screen.
  class ForeignCall {
   public:
    ForeignCall();
    ~ForeignCall();
    ForeignCall(const ForeignCall&) = delete;
    ForeignCall& operator=(const ForeignCall&) = delete;

   private:
    TApplication* const application_;
  };
  bool InForeignCall() const { return foreignCalls_ > 0; }
  // The one form whose close waits for the outermost handler to finish (the
  // program has one form); set again, the new one replaces it.
  void SetFormToCloseLater(TForm& form) { formToCloseLater_ = &form; }
  void DropFormToCloseLater(TForm& form) {
    if (formToCloseLater_ == &form) formToCloseLater_ = nullptr;
  }

  TForm* MainForm = nullptr;

 private:
  vcl::Backend& backend_;
  bool terminated_ = false;
  int foreignCalls_ = 0;
  bool sse_ = false;     // the system runs SSE code: MXCSR is the program's to set
  int dispatching_ = 0;  // handlers running, one inside another
  TForm* formToCloseLater_ = nullptr;
};

// The program's application object: the entry point makes it on the
// platform it runs on, a unit test on the simulated one.
extern TApplication* Application;

// Windows' Sleep as the program calls it, on the platform its application runs on.
inline void Sleep(unsigned milliseconds) {
  Application->Sleep(milliseconds);
}

}  // namespace vcl
