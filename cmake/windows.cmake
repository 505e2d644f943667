# The product: the Win32 backend, the program, and the stand-in sensor library.
enable_language(RC)

target_sources(vcl PRIVATE
  vcl/win32/binding.cpp
  vcl/win32/form.cpp
  vcl/win32/guard.cpp
  vcl/win32/label.cpp
  vcl/win32/system.cpp
  vcl/win32/timer.cpp
  vcl/win32/window.cpp
)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# How the shipped files are built, in one place. What each option is for:
#   small: -Os (it comes after the build type's -O3, so it wins); one
#     section per function and datum, so that --gc-sections can
#     drop what nothing calls; no run-time type information, which nothing
#     asks for (exceptions still get what they need); the runtime
#     replacements are in vcl/win32/lean_runtime.cpp;
#   Windows XP: subsystem and OS version pinned at 5.01 in the PE header, so
#     that no newer default of the linker makes XP's loader refuse the file;
#   reproducible: no link time in the header, and source and build folders
#     written as "." wherever the compiler would record them;
#   fast where it counts: the guard around each sensor call at -O2, which
#     keeps the call as cheap as before the guard grew (bench/guard-cost) and
#     costs no bytes of the exe.
set(PRODUCT_COMPILE_OPTIONS
  -Os -ffunction-sections -fdata-sections $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
set_source_files_properties(vcl/win32/guard.cpp PROPERTIES COMPILE_OPTIONS -O2)
set(PRODUCT_LINK_OPTIONS
  -static $<$<CONFIG:Release,MinSizeRel>:-s> -Wl,--gc-sections
  -Wl,--major-subsystem-version,5,--minor-subsystem-version,1
  -Wl,--major-os-version,5,--minor-os-version,1
  -Wl,--no-insert-timestamp)
# windows_program: what every shipped file links, and the bench's baselines
# too, so that they are measured built as the product is. Windows XP is the
# oldest system we run on.
add_library(windows_program INTERFACE)
target_compile_definitions(windows_program INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
                                                     _WIN32_WINNT=0x0501 WINVER=0x0501)
target_compile_options(windows_program INTERFACE ${PRODUCT_COMPILE_OPTIONS})
target_link_options(windows_program INTERFACE ${PRODUCT_LINK_OPTIONS})
target_link_libraries(vcl PUBLIC windows_program)

# Bind kelvralib.dll at load time through an import library made from the .def;
# -k maps the decorated __stdcall symbols to the undecorated exports.
set(KELVRALIB_IMPORTS ${CMAKE_BINARY_DIR}/libkelvralib_imports.a)
# Run in the build folder with a relative name: dlltool names the archive's
# members and symbols after the output path.
add_custom_command(
  OUTPUT ${KELVRALIB_IMPORTS}
  COMMAND ${CMAKE_DLLTOOL} -k -d ${KELVRALIB_DEF} -l libkelvralib_imports.a
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${KELVRALIB_DEF}
  COMMENT "Import library for kelvralib.dll")
add_custom_target(kelvralib_imports_lib DEPENDS ${KELVRALIB_IMPORTS})
add_library(kelvralib_imports STATIC IMPORTED)
set_target_properties(kelvralib_imports PROPERTIES IMPORTED_LOCATION ${KELVRALIB_IMPORTS})
add_dependencies(kelvralib_imports kelvralib_imports_lib)

configure_file(app/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)

# lean_runtime.cpp goes in as an object of its own, not through libvcl.a, so
# that its definitions are always there before the C++ runtime is searched.
add_executable(thermometer WIN32
  app/main.cpp
  app/reading_window.cpp
  app/thermometer.rc
  vcl/win32/lean_runtime.cpp
)
target_include_directories(thermometer PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(thermometer PRIVATE vcl kelvralib_imports windows_program)

add_library(kelvralib SHARED kelvralib/kelvralib.cpp kelvralib/kelvralib.rc ${KELVRALIB_DEF})
set_target_properties(kelvralib PROPERTIES PREFIX "" OUTPUT_NAME kelvralib)
target_include_directories(kelvralib PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_link_options(kelvralib PRIVATE -Wl,--kill-at)
target_link_libraries(kelvralib PRIVATE windows_program)

# The release, thermometer-<version>-win32.zip, made by every build.
set(THERMOMETER_PACKAGE thermometer-${PROJECT_VERSION}-win32)
set(THERMOMETER_ZIP ${CMAKE_BINARY_DIR}/${THERMOMETER_PACKAGE}.zip)
add_custom_command(
  OUTPUT ${THERMOMETER_ZIP}
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/make-zip.sh ${THERMOMETER_ZIP}
          ${CMAKE_BINARY_DIR}/release $<TARGET_FILE:thermometer> $<TARGET_FILE:kelvralib>
          ${PROJECT_SOURCE_DIR}/packaging/README.txt
  DEPENDS thermometer kelvralib ${PROJECT_SOURCE_DIR}/packaging/README.txt
          ${PROJECT_SOURCE_DIR}/packaging/make-zip.sh
  COMMENT "Release ${THERMOMETER_PACKAGE}.zip")
add_custom_target(release_zip ALL DEPENDS ${THERMOMETER_ZIP})

# The probe and the bench driver share what watches the program from outside.
add_subdirectory(tests/support)
if(BUILD_TESTING)
  add_subdirectory(tests/e2e)
  add_subdirectory(tests/release)
endif()
# After tests/e2e: the soak tests share its Wine session.
add_subdirectory(bench)
