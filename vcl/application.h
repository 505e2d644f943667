// The application object: start-up, the event loop, and the catch-all that
// turns a fault raised in any handler into the standard error box.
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
  void Dispatch(const std::function<void()>& handler);
  void ShowException(const Exception& exception);

  void SettingsChanged();
  void Sleep(unsigned milliseconds);

  TForm* MainForm = nullptr;

 private:
  Backend& backend_;
  bool terminated_ = false;
};

// The program's application object, bound to the platform at link time.
extern TApplication* Application;

}  // namespace vcl
