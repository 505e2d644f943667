// The application object: start-up, the event loop, the catch-all that turns
// a fault raised in any handler into the standard error box, and what may run
// while a handler is inside a call into foreign code.
#pragma once

#include <functional>

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/exception.h"

namespace vcl {

class TForm;

class TApplication : public TComponent {
 public:
  explicit TApplication(Backend& backend);
  ~TApplication() override;

  void Initialize();

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (!MainForm) MainForm = form;
    form->AfterConstruction();
  }

  // Shows the main form and dispatches events until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Runs a handler; whatever it raises is shown and the loop carries on.
  // A close held back while it ran goes ahead once it has finished.
  void Dispatch(const std::function<void()>& handler);
  void ShowException(const Exception& exception);

  void SettingsChanged();
  void Sleep(unsigned milliseconds);

  // A handler is inside a call into foreign code (a TForeignCall is alive).
  // Whatever a message loop of that code dispatches to us then:
  // - a close waits until the handler that made the call has finished;
  // - a tick is dropped, and the timer ticks again a period later;
  // - a resize, a repaint, a change of density, colours or settings runs
  //   at once: none of them calls foreign code, and the window keeps up
  //   with its size and its screen.
  bool InForeignCall() const { return foreignCalls_ > 0; }
  void CloseLater(TForm& form) { closeLater_ = &form; }

  TForm* MainForm = nullptr;

 private:
  friend class TForeignCall;

  Backend& backend_;
  bool terminated_ = false;
  int foreignCalls_ = 0;
  int dispatching_ = 0;  // handlers running, one inside another
  TForm* closeLater_ = nullptr;
};

// The program's application object, bound to the platform at link time.
extern TApplication* Application;

}  // namespace vcl
