// The two Windows functions the program and the layer call by their own
// names, portable: MulDiv as the system computes it, and Sleep on the
// platform the application runs on.
#pragma once

namespace vcl {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the result does not fit, as the system's own MulDiv answers.
int MulDiv(int a, int b, int c);

// Blocks the calling (the only) thread.
void Sleep(unsigned milliseconds);

}  // namespace vcl
