// What the Windows a kit runs on says about itself, for the first lines of
// results.txt and library-report.txt.
#pragma once

#include <string>
#include <vector>

namespace kit {

struct SystemFacts {
  unsigned major = 0, minor = 0, build = 0;
  std::string servicePack;  // "Service Pack 3", or empty
  bool wow64 = false;       // a 32-bit program on 64-bit Windows
  int ppi = 0;              // the screen's density, pixels per inch, as at sign-in
  int windowPpi = 0;        // the density of a window where the program's opens
  int monitors = 0;
  // Each monitor and its work area, as the system lists them:
  // "800x600 at 0,0 (work area 800x560 at 0,40)"
  std::vector<std::string> monitorAreas;
  std::wstring decimalSeparator;
};

SystemFacts ReadSystemFacts();

// "Windows 10.0 build 19045, 64-bit"
std::string WindowsText(const SystemFacts& facts);

// "Screen: 96 ppi, 1 monitor: 800x600 at 0,0 (work area 800x600 at 0,0)", and
// both densities where they differ: "Screen: 96 ppi at sign-in, 144 ppi where
// the program's window opens, 2 monitors: ...; ..."
std::string ScreenText(const SystemFacts& facts);

}  // namespace kit
