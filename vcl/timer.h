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

  TForm& form_;
  const NotifyThunk onTimer_;  // the form's handler, as the description names it
  bool enabled_ = false;
  const unsigned interval_;  // as stored
  TimerHandle handle_ = 0;
};

}  // namespace vcl
