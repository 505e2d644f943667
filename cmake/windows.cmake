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
# Windows XP is the oldest system we run on.
target_compile_definitions(vcl PUBLIC UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
                                      _WIN32_WINNT=0x0501 WINVER=0x0501)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Bind kelvralib.dll at load time through an import library made from the .def;
# -k maps the decorated __stdcall symbols to the undecorated exports.
set(KELVRALIB_IMPORTS ${CMAKE_BINARY_DIR}/libkelvralib_imports.a)
add_custom_command(
  OUTPUT ${KELVRALIB_IMPORTS}
  COMMAND ${CMAKE_DLLTOOL} -k -d ${KELVRALIB_DEF} -l ${KELVRALIB_IMPORTS}
  DEPENDS ${KELVRALIB_DEF}
  COMMENT "Import library for kelvralib.dll")
add_custom_target(kelvralib_imports_lib DEPENDS ${KELVRALIB_IMPORTS})
add_library(kelvralib_imports STATIC IMPORTED)
set_target_properties(kelvralib_imports PROPERTIES IMPORTED_LOCATION ${KELVRALIB_IMPORTS})
add_dependencies(kelvralib_imports kelvralib_imports_lib)

# How the shipped program is compiled and linked, in one place: the bench's
# baselines link this too, so that they are measured built as the product is.
add_library(windows_program INTERFACE)
target_compile_definitions(windows_program INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
                                                     _WIN32_WINNT=0x0501 WINVER=0x0501)
target_link_options(windows_program INTERFACE -static $<$<CONFIG:Release,MinSizeRel>:-s>)

configure_file(app/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)

add_executable(thermometer WIN32
  app/main.cpp
  app/reading_window.cpp
  app/thermometer.rc
)
target_include_directories(thermometer PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(thermometer PRIVATE vcl kelvralib_imports windows_program)

add_library(kelvralib SHARED kelvralib/kelvralib.cpp kelvralib/kelvralib.rc ${KELVRALIB_DEF})
set_target_properties(kelvralib PROPERTIES PREFIX "" OUTPUT_NAME kelvralib)
target_include_directories(kelvralib PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_link_options(kelvralib PRIVATE -static -Wl,--kill-at $<$<CONFIG:Release,MinSizeRel>:-s>)

# The release: cpack makes thermometer-<version>-win32.zip.
install(TARGETS thermometer RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:kelvralib> packaging/README.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(THERMOMETER_PACKAGE thermometer-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_FILE_NAME ${THERMOMETER_PACKAGE})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)

# The probe and the bench driver share what watches the program from outside.
add_subdirectory(tests/support)
if(BUILD_TESTING)
  add_subdirectory(tests/e2e)
  add_subdirectory(tests/release)
endif()
# After tests/e2e: the soak tests share its Wine session.
add_subdirectory(bench)
