// The decimal separator a reading shows: the user's own, as the program must
// read it, so that every row passes on a Windows set to "," or any other.
#pragma once

#include <string>

namespace probe {

// The first character of the user's LOCALE_SDECIMAL, as it is now in this
// process; "." when there is none.
wchar_t UserSeparator();

// A reading in tenths (the fake's raw value: 235) as the program must show
// it at the user's separator now: "23.5", "23,5", "24".
std::wstring Shown(unsigned tenths);

// A separator the user does not have, nor the system's default locale, for
// the rows that change it: ",", else ";", else ".". A program that read
// the system's separator, or kept the one it started with, fails there.
std::wstring AnotherSeparator();

}  // namespace probe
