// A timer whose ticks arrive as events on the window's thread.
//
// Arming starts a fresh full period; a disarmed timer delivers nothing, and
// no tick reaches the handler once the form's close has begun, nor inside a
// call into foreign code.
#pragma once

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/description.h"
#include "vcl/property.h"

namespace vcl {

class TForm;

class TTimer : public TComponent, private TimerSink {
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(const bool& enabled);

 public:
  TTimer(TForm* form, const TTimerDescription& description);
  ~TTimer() override;

  Property<TTimer, bool, &TTimer::GetEnabled, &TTimer::SetEnabled> Enabled{this};

 private:
  void Tick() override;

  // The system's timer, destroyed with the component: also when the
  // constructor throws after making it, so that none outlives the timer
  // with a pointer to it.
  class OwnedHandle {
   public:
    OwnedHandle(Timers& timers, TimerHandle handle) : timers_(timers), handle_(handle) {}
    ~OwnedHandle() { timers_.Destroy(handle_); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    TimerHandle Get() const { return handle_; }

   private:
    Timers& timers_;
    const TimerHandle handle_;
  };

  TForm& form_;
  const NotifyThunk onTimer_;  // the form's handler, as the description names it
  bool enabled_ = false;
  const unsigned interval_;  // as stored
  const OwnedHandle handle_;
};

}  // namespace vcl
