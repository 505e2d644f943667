#include "vcl/timer.h"

#include "vcl/application.h"
#include "vcl/exception.h"
#include "vcl/form.h"

namespace vcl {

TTimer::TTimer(TForm* form, const TTimerDescription& d)
    : TComponent(form),
      form_(*form),
      onTimer_(d.OnTimer),
      interval_(d.Interval),
      handle_(Backend().Timers(), Backend().Timers().Create(*this)) {
  Enabled = d.Enabled;
}

TTimer::~TTimer() = default;

// Arming starts the system's timer, which replaces one still running, so a
// fresh period needs no stop first; a period of 0 or no handler never ticks.
void TTimer::SetEnabled(const bool& enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled_) {
    Backend().Timers().Stop(handle_.Get());
    return;
  }
  if (interval_ == 0 || !onTimer_) return;
  if (!Backend().Timers().Start(handle_.Get(), interval_)) {
    enabled_ = false;
    throw EOutOfResources(L"Not enough timers available");
  }
}

void TTimer::Tick() {
  // Dropped, not saved for later: an armed timer ticks again a period on.
  if (!enabled_ || App().Terminated() || App().InForeignCall() || form_.OnCloseRunning()) return;
  App().Dispatch([this] { onTimer_(form_, this); });
}

}  // namespace vcl
