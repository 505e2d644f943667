#include "vcl/timer.h"

#include "vcl/application.h"
#include "vcl/description.h"
#include "vcl/exception.h"
#include "vcl/form.h"

namespace vcl {

TTimer::TTimer(TForm* form, const TTimerDescription& d)
    : TComponent(form),
      form_(*form),
      interval_(d.Interval),
      handle_(Platform().CreateTimer(*this)) {
  if (d.OnTimer) {
    NotifyThunk handler = d.OnTimer;
    OnTimer = [form, handler](TObject* sender) { handler(*form, sender); };
  }
  Enabled = d.Enabled;
}

TTimer::~TTimer() {
  Platform().DestroyTimer(handle_);
}

void TTimer::SetEnabled(const bool& enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

// Every arming restarts from scratch, so it always gives a full period; a
// period of 0 never ticks.
void TTimer::UpdateTimer() {
  Platform().StopTimer(handle_);
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  if (!Platform().StartTimer(handle_, interval_)) {
    enabled_ = false;
    throw EOutOfResources(L"Not enough timers available");
  }
}

void TTimer::Tick() {
  // Dropped, not saved for later: an armed timer ticks again a period on.
  if (!enabled_ || App().Terminated() || App().InForeignCall() || form_.Closing()) return;
  App().Dispatch([this] { OnTimer(this); });
}

}  // namespace vcl
