# The Wine test machinery that tests/e2e, tests/release and bench share: the
# sessions the tests run in, and the functions that make a session and run
# the probe's scenarios in it.
#
# What tests share, declared so that ctest can run the rest side by side:
# a session (display and prefix) is started once before the first test that
# needs it and stopped after the last (a fixture); within one session a
# single test runs at a time, because its prefix has one desktop, where the
# probe finds the program's windows, and one registry, which some rows
# change while the program starts (comma, dpi144: registry_tweak.h) and
# every program started there reads.

set(WINE_E2E_TOOLS ${PROJECT_SOURCE_DIR}/tests/e2e)

# The probe's rows, read from the file its table is compiled against. Every
# line is a comment or ROW(name): a line that is neither would be a row the
# probe has and ctest never runs.
set(WINE_ROWS_FILE ${WINE_E2E_TOOLS}/rows.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WINE_ROWS_FILE})
file(STRINGS ${WINE_ROWS_FILE} row_lines)
set(WINE_ROWS)
foreach(line IN LISTS row_lines)
  if(line MATCHES "^ROW\\(([a-z0-9_]+)\\)$")
    list(APPEND WINE_ROWS ${CMAKE_MATCH_1})
  elseif(NOT line MATCHES "^(//.*)?$")
    message(FATAL_ERROR "${WINE_ROWS_FILE}: not ROW(name) nor a comment: \"${line}\"")
  endif()
endforeach()

# The rows the test kit runs (tests/kit: run-tests.cmd in Wine prefixes of
# its own) and those it leaves to the Wine suite, which need what a running
# Windows session cannot give (tests/kit/not-here.def): each row has one road.
set(KIT_NOT_HERE_FILE ${PROJECT_SOURCE_DIR}/tests/kit/not-here.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KIT_NOT_HERE_FILE})
file(STRINGS ${KIT_NOT_HERE_FILE} need_lines)
set(KIT_ROWS ${WINE_ROWS})
set(KIT_LEFT_TO_WINE)
foreach(line IN LISTS need_lines)
  if(line MATCHES "^NEED\\(([a-z0-9_]+), (sign_in_density|end_session|design_density)\\)$")
    if(NOT CMAKE_MATCH_1 IN_LIST WINE_ROWS)
      message(FATAL_ERROR "${KIT_NOT_HERE_FILE}: \"${CMAKE_MATCH_1}\" is not a row of ${WINE_ROWS_FILE}")
    endif()
    if(NOT CMAKE_MATCH_2 STREQUAL "design_density")
      list(APPEND KIT_LEFT_TO_WINE ${CMAKE_MATCH_1})
      list(REMOVE_ITEM KIT_ROWS ${CMAKE_MATCH_1})
    endif()
  elseif(NOT line MATCHES "^(//.*)?$")
    message(FATAL_ERROR "${KIT_NOT_HERE_FILE}: not NEED(row, need) nor a comment: \"${line}\"")
  endif()
endforeach()

# Stops the configure if a name in ARGN is not a row: a subset named with a
# typo would otherwise run nothing. WHERE says who named it.
function(check_rows where)
  foreach(row IN LISTS ARGN)
    if(NOT row IN_LIST WINE_ROWS)
      message(FATAL_ERROR "${where}: \"${row}\" is not a row of ${WINE_ROWS_FILE}")
    endif()
  endforeach()
endfunction()

# The pool: WINE_SESSIONS WOW64 sessions (64-bit Wine running the 32-bit
# programs, as 64-bit Windows does) in WINE_POOL/1, /2, ... A test of the
# pool borrows one whole session from ctest for its run (the resource
# "wine", one slot per session), so any test takes whichever is free and new
# rows need no assignment. Each session costs its start-up time: tools/test
# sets the count from the cores it has.
set(WINE_SESSIONS 2 CACHE STRING "WOW64 Wine sessions the tests share out")
set(WINE_POOL ${CMAKE_BINARY_DIR}/tests/e2e/wine)
set(wine_slots)
foreach(i RANGE 1 ${WINE_SESSIONS})
  list(APPEND wine_slots "{\"id\": \"${i}\", \"slots\": 1}")
endforeach()
list(JOIN wine_slots ", " wine_slots)
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/wine-resources.json)
file(CONFIGURE OUTPUT ${CTEST_RESOURCE_SPEC_FILE}
  CONTENT "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wine\": [${wine_slots}]}]}\n")

add_test(NAME wine.pool.start COMMAND ${WINE_E2E_TOOLS}/wine-pool.sh start ${WINE_POOL} ${WINE_SESSIONS})
add_test(NAME wine.pool.stop COMMAND ${WINE_E2E_TOOLS}/wine-pool.sh stop ${WINE_POOL})
set_tests_properties(wine.pool.start PROPERTIES FIXTURES_SETUP wine_pool TIMEOUT 400)
set_tests_properties(wine.pool.stop PROPERTIES FIXTURES_CLEANUP wine_pool TIMEOUT 120)

# A session of its own, NAME, in STATE with a prefix of ARCH (wow64|win32),
# for tests that need that arch.
function(add_wine_session name state arch)
  add_test(NAME ${name}.session.start COMMAND ${WINE_E2E_TOOLS}/wine-session.sh start ${state} ${arch})
  add_test(NAME ${name}.session.stop COMMAND ${WINE_E2E_TOOLS}/wine-session.sh stop ${state})
  set_tests_properties(${name}.session.start PROPERTIES
    FIXTURES_SETUP ${name}_wine RESOURCE_LOCK ${name}_session TIMEOUT 300)
  set_tests_properties(${name}.session.stop PROPERTIES
    FIXTURES_CLEANUP ${name}_wine RESOURCE_LOCK ${name}_session TIMEOUT 60)
  set_property(GLOBAL PROPERTY wine_session_${name} ${state})
endfunction()

# The test NAME runs COMMAND... in a session: SESSION is "pool" (any free
# session of the pool) or a name given to add_wine_session. @SESSION@ in the
# command stands for the session's state folder (STATE/env sets it up).
function(add_wine_test name session)
  if(session STREQUAL "pool")
    add_test(NAME ${name} COMMAND ${WINE_E2E_TOOLS}/in-session.sh ${WINE_POOL} ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_pool RESOURCE_GROUPS wine:1)
  else()
    get_property(state GLOBAL PROPERTY wine_session_${session})
    list(TRANSFORM ARGN REPLACE "@SESSION@" "${state}" OUTPUT_VARIABLE command)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES
      FIXTURES_REQUIRED ${session}_wine RESOURCE_LOCK ${session}_session)
  endif()
endfunction()

# Probe scenarios (rows) as tests NAME.SCENARIO in SESSION (as above), each a
# run of EXE (named thermometer.exe) in the folder RUNS/SCENARIO. The rows
# cdecl and *_cdecl get the __cdecl build of the fake.
function(add_scenario_tests name session exe runs)
  check_rows("${name} tests" ${ARGN})
  foreach(scenario IN LISTS ARGN)
    set(fake fake_kelvralib)
    if(scenario MATCHES "(^|_)cdecl$")
      set(fake fake_kelvralib_cdecl)
    endif()
    add_wine_test(${name}.${scenario} ${session}
      ${WINE_E2E_TOOLS}/run-scenario.sh @SESSION@ ${scenario}
      ${runs}/${scenario} ${exe} $<TARGET_FILE:${fake}> $<TARGET_FILE:probe>)
    set_tests_properties(${name}.${scenario} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
