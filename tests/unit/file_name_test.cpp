// FileNameOf, which names the program in the error box's title and the module
// in a fault's text: the paths Windows gives use either separator.
#include "vcl/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameOf, CutsAtTheLastSeparatorOfEitherKind) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;
  } rows[] = {
      {L"C:\\Program Files\\Thermometer\\thermometer.exe", L"thermometer.exe"},
      {L"C:/Users/me/kelvralib.dll", L"kelvralib.dll"},
      {L"C:\\mixed/dir\\kelvralib.dll", L"kelvralib.dll"},
      {L"C:/mixed\\dir/thermometer.exe", L"thermometer.exe"},
      {L"\\\\server\\share\\kelvralib.dll", L"kelvralib.dll"},
      {L"thermometer.exe", L"thermometer.exe"},  // no separator: all of it
      {L"C:\\folder\\", L""},                    // a folder: no file name
      {L"", L""},
  };
  for (const auto& r : rows) EXPECT_EQ(vcl::FileNameOf(r.path), r.name) << r.path;
}

}  // namespace
