# The Wine test machinery that tests/e2e, tests/release and bench share:
# where the main session keeps its state, and the functions that make a
# session and run the probe's scenarios in it.

# The main session: a WOW64 prefix and a private display.
set(WINE_E2E_STATE ${CMAKE_BINARY_DIR}/tests/e2e/wine)
set(WINE_E2E_TOOLS ${PROJECT_SOURCE_DIR}/tests/e2e)
# Rows run with the __cdecl build of the fake.
set(WINE_CDECL_SCENARIOS cdecl registers_changed_cdecl ebp_changed_cdecl mmx_left_cdecl
    x87_8_left_cdecl writes_32_bits_cdecl writes_64_bits_cdecl writes_nothing_cdecl)

# Probe scenarios as tests NAME.SCENARIO of the session SESSION (state dir
# STATE), each run of EXE (named thermometer.exe) in RUNS/SCENARIO. Every
# test of a session takes its one desktop, so they never run side by side.
function(add_scenario_tests name session state exe runs)
  foreach(scenario IN LISTS ARGN)
    set(fake fake_kelvralib)
    if(scenario IN_LIST WINE_CDECL_SCENARIOS)
      set(fake fake_kelvralib_cdecl)
    endif()
    add_test(NAME ${name}.${scenario}
      COMMAND ${WINE_E2E_TOOLS}/run-scenario.sh ${state} ${scenario}
              ${runs}/${scenario} ${exe} $<TARGET_FILE:${fake}> $<TARGET_FILE:probe>)
    set_tests_properties(${name}.${scenario} PROPERTIES
      FIXTURES_REQUIRED ${session}_wine RESOURCE_LOCK ${session}_desktop TIMEOUT 120)
  endforeach()
endfunction()

# A Wine session (display, prefix of ARCH) as the fixture NAME_wine, started
# before the first test that needs it and stopped after the last, and the
# program's scenarios run in it.
function(add_scenario_session name state arch runs)
  add_test(NAME ${name}.session.start
    COMMAND ${WINE_E2E_TOOLS}/wine-session.sh start ${state} ${arch})
  add_test(NAME ${name}.session.stop
    COMMAND ${WINE_E2E_TOOLS}/wine-session.sh stop ${state})
  set_tests_properties(${name}.session.start PROPERTIES
    FIXTURES_SETUP ${name}_wine RESOURCE_LOCK ${name}_desktop TIMEOUT 300)
  set_tests_properties(${name}.session.stop PROPERTIES
    FIXTURES_CLEANUP ${name}_wine RESOURCE_LOCK ${name}_desktop TIMEOUT 60)
  add_scenario_tests(${name} ${name} ${state} $<TARGET_FILE:thermometer> ${runs} ${ARGN})
endfunction()
