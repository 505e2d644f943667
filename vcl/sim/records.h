// What the simulated system records for the tests to read.
#pragma once

#include <cstdint>

#include "vcl/backend.h"

namespace vcl::sim {

struct PaintRecord {
  long long Time;
  WindowHandle Window;
  String Text;
  FontSpec Font;
  TColor Background;
  TRect Area;  // what the label filled, in its own coordinates
  TRect Clip;  // the update region the paint was clipped to; all the user sees of it
  unsigned Flags;
  // The floating-point state the paint ran under: the x87 control word, its
  // tag word (0xFFFF: every register empty) and MXCSR.
  std::uint16_t X87Control;
  std::uint16_t X87Tags;
  std::uint32_t Mxcsr;
};

// What reached a window's surface, the screen, in order: a fill or a text
// drawn on it directly, or one copy of what was composed off the screen.
enum class SurfaceStep { Fill, Text, Copy };

struct SurfaceRecord {
  long long Time = 0;
  WindowHandle Window = 0;
  SurfaceStep Step = SurfaceStep::Copy;
  TRect Area;  // in the window's own coordinates
};

struct CaptionRecord {
  long long Time;
  String Caption;
};

// The calls of the core that a count of them can show doubled or missed.
enum class CallKind { Invalidate, MoveLabel, Update, StartTimer, StopTimer };

struct TimerState {
  bool Armed = false;
  unsigned Period = 0;  // of its last start
  bool operator==(const TimerState&) const = default;
};

struct CallRecord {
  long long Time;
  CallKind Kind;
  std::uintptr_t Handle;  // the window or the timer
};

}  // namespace vcl::sim
