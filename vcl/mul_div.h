// MulDiv as the system computes it, portable: it turns points into pixels
// and scales every size with the density.
#pragma once

namespace vcl {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the result does not fit, as the system's own MulDiv answers.
int MulDiv(int a, int b, int c);

}  // namespace vcl
