// What the program's process sets up for itself before anything else runs.
#pragma once

namespace vcl::win32 {

// Called first in main, before anything can throw or load a DLL.
void PrepareProcess();

}  // namespace vcl::win32
