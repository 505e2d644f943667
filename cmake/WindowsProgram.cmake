# How Windows programs of this project are built, in one place.
#
# windows_api: the Win32 headers as every Windows program of ours takes
# them, test programs included: wide functions, no min/max macros, the lean
# <windows.h>.
add_library(windows_api INTERFACE)
target_compile_definitions(windows_api INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# windows_xp: Windows XP, the oldest system we run on, for every file that
# must load there (the shipped ones and the test kit's): the headers hide
# what later versions added, and subsystem and OS version are pinned at 5.01
# in the PE header, so that no newer default of the linker makes XP's loader
# refuse the file.
add_library(windows_xp INTERFACE)
target_link_libraries(windows_xp INTERFACE windows_api)
target_compile_definitions(windows_xp INTERFACE _WIN32_WINNT=0x0501 WINVER=0x0501)
target_link_options(windows_xp INTERFACE
  -Wl,--major-subsystem-version,5,--minor-subsystem-version,1
  -Wl,--major-os-version,5,--minor-os-version,1)

# windows_program: what every shipped file links, and the bench's floor and
# bare window too, so that they are measured built as the product is. What each option
# is for:
#   Windows XP: windows_xp above;
#   small: -Os (it comes after the build type's -O3, so it wins); one
#     section per function and datum, so that --gc-sections can drop what
#     nothing calls (the data: ld keeps each linked file's unwind tables
#     whole, and with them every function of that file); no run-time type information, which nothing asks for
#     (exceptions still get what they need); the runtime replacements are in
#     vcl/win32/lean_runtime.cpp; and with GCC no copies of functions with
#     their parameters rewritten (-fno-ipa-sra): such a copy is private to
#     its file, so each file that calls the string code kept its own copy of
#     the same members, about 1 KB in all;
#   reproducible: no link time in the header, and source and build folders
#     written as "." wherever the compiler would record them;
#   not DEP-compatible (no NX_COMPAT, which both linkers set by default): an
#     old sensor library may run code from data pages (an old ATL window's
#     thunks, a packer), and where Windows leaves DEP to the program (OptIn,
#     the desktop's default) it then runs as it did for the programs it was
#     made for; a DEP-compatible exe also turns off the ATL thunk emulation.
#     The program reads nothing from outside but the sensor, so DEP would
#     guard little here.
add_library(windows_program INTERFACE)
target_link_libraries(windows_program INTERFACE windows_xp)
target_compile_options(windows_program INTERFACE
  -Os -ffunction-sections -fdata-sections $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>
  $<$<CXX_COMPILER_ID:GNU>:-fno-ipa-sra>
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
target_link_options(windows_program INTERFACE
  -static $<$<CONFIG:Release,MinSizeRel>:-s> -Wl,--gc-sections
  -Wl,--no-insert-timestamp -Wl,--disable-nxcompat)
