// Whether the system runs SSE code, so that there is an MXCSR to keep: the
// one rule, for the backend (the core's start) and the guard (each call).
// Header only, so that the guard's Win32 build takes it without linking the
// backend.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// Asked of the system, not of the processor alone: SSE code runs only where
// the system keeps its registers (Windows XP runs on processors without SSE).
inline bool SystemRunsSse() {
  return IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) != 0;
}

}  // namespace vcl::win32
