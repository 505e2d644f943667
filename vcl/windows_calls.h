// Small system helpers the program calls by their familiar names.
#pragma once

namespace vcl {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the result does not fit, as the system's own MulDiv answers.
int MulDiv(int a, int b, int c);

// Blocks the calling (the only) thread.
void Sleep(unsigned milliseconds);

}  // namespace vcl
