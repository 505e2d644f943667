# The Wine test machinery that tests/e2e, tests/release and bench share: the
# sessions the tests run in, and the functions that make a session and run
# the probe's rows in it.
#
# What tests share, declared so that ctest can run the rest side by side:
# a session (display and prefix) is started once before the first test that
# needs it and stopped after the last (a fixture); within one session a
# single test runs at a time, because its prefix has one desktop, where the
# probe finds the program's windows, and one registry, which some rows
# change while the program starts (comma, dpi144: registry_tweak.h) and
# every program started there reads.

set(WINE_E2E_TOOLS ${PROJECT_SOURCE_DIR}/tests/e2e)

# The rows and the words they use, read from the file the probe's table is
# compiled against: every line is a comment, LIBRARY(KIND, "FOLDER", TARGET),
# NEED(NEEDS, ROAD) or ROW(name, LIBRARY, NEEDS[, ALSO]) (rows.def says what
# each means), and a line that is none of these would be a row ctest never
# runs.
#   ROW_LIBRARIES   the library kinds, and ROW_LIBRARY_FOLDER_<kind> and
#                   ROW_LIBRARY_TARGET_<kind> of each (NO_LIBRARY has none)
#   ROW_NEEDS       the needs, and ROW_ROAD_<needs> of each: KIT or WINE
#   ROWS            the rows in the file's order; ROWS_<place> those of each
#                   place (the road their need gives, and ALSO),
#                   ROWS_NEEDS_<needs> those of each need, and
#                   ROW_LIBRARY_<name> the library a row runs with
set(ROWS_FILE ${WINE_E2E_TOOLS}/rows.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROWS_FILE})
set(ROW_ROADS KIT WINE)
set(ROW_PLACES ${ROW_ROADS} WINE32 SMOKE FLOOR BROKEN OLD_WINDOWS)
set(ROW_LIBRARIES)
set(ROW_NEEDS)
set(ROWS)
foreach(place IN LISTS ROW_PLACES)
  set(ROWS_${place})
endforeach()
file(STRINGS ${ROWS_FILE} row_lines)
foreach(line IN LISTS row_lines)
  if(line MATCHES "^(//.*)?$")
    continue()
  elseif(line MATCHES "^LIBRARY\\(([A-Z_]+), \"([a-z0-9_-]+)\", ([A-Za-z0-9_]+)\\)$")
    list(APPEND ROW_LIBRARIES ${CMAKE_MATCH_1})
    set(ROW_LIBRARY_FOLDER_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    set(ROW_LIBRARY_TARGET_${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
    continue()
  elseif(line MATCHES "^NEED\\(([A-Z_]+), ([A-Z]+)\\)$")
    if(NOT CMAKE_MATCH_2 IN_LIST ROW_ROADS)
      message(FATAL_ERROR "${ROWS_FILE}: ${CMAKE_MATCH_1}: the road \"${CMAKE_MATCH_2}\" is not one of ${ROW_ROADS}")
    endif()
    list(APPEND ROW_NEEDS ${CMAKE_MATCH_1})
    set(ROW_ROAD_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    set(ROWS_NEEDS_${CMAKE_MATCH_1})
    continue()
  elseif(NOT line MATCHES "^ROW\\(([a-z0-9_]+), +([A-Z_]+), +([A-Z_]+)(, +([A-Z0-9_ |]+))?\\)$")
    message(FATAL_ERROR "${ROWS_FILE}: not LIBRARY(...), NEED(...), ROW(name, LIBRARY, NEEDS[, ALSO]) nor a comment: \"${line}\"")
  endif()
  set(row ${CMAKE_MATCH_1})
  set(library ${CMAKE_MATCH_2})
  set(needs ${CMAKE_MATCH_3})
  string(REPLACE "|" ";" also "${CMAKE_MATCH_5}")
  list(TRANSFORM also STRIP)
  if(NOT (library IN_LIST ROW_LIBRARIES OR library STREQUAL "NO_LIBRARY") OR NOT needs IN_LIST ROW_NEEDS)
    message(FATAL_ERROR "${ROWS_FILE}: ${row}: the library is NO_LIBRARY or one of ${ROW_LIBRARIES}, and what it needs one of ${ROW_NEEDS}, each named on a line above it")
  endif()
  foreach(place IN LISTS also)
    if(NOT place IN_LIST ROW_PLACES OR place IN_LIST ROW_ROADS)
      message(FATAL_ERROR "${ROWS_FILE}: ${row}: \"${place}\" is not one of WINE32 SMOKE FLOOR BROKEN OLD_WINDOWS (its need gives KIT or WINE)")
    endif()
  endforeach()
  # A row the Wine suite alone can give what it needs runs there and nowhere else.
  if(ROW_ROAD_${needs} STREQUAL "WINE" AND also)
    message(FATAL_ERROR "${ROWS_FILE}: ${row}: a row that needs ${needs} runs in WINE and nowhere else")
  endif()
  list(APPEND ROWS ${row})
  list(APPEND ROWS_NEEDS_${needs} ${row})
  set(ROW_LIBRARY_${row} ${library})
  foreach(place IN LISTS also ITEMS ${ROW_ROAD_${needs}})
    list(APPEND ROWS_${place} ${row})
  endforeach()
endforeach()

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

# The second Windows: Wine 10 in a Debian 13 root under build/, which
# tools/wine10 makes before the first session that needs it (about a minute
# and 2 GB, once; again only when its recipe changes).
set(WINE10_ROOT ${PROJECT_SOURCE_DIR}/build/trixie)
add_test(NAME wine10.root COMMAND ${PROJECT_SOURCE_DIR}/tools/wine10 make ${WINE10_ROOT})
set_tests_properties(wine10.root PROPERTIES FIXTURES_SETUP wine10_root TIMEOUT 900)

# A session of its own, NAME, in STATE with a prefix of ARCH (wow64|win32),
# for tests that need that arch; ARGN: more of what the session is: WINE10
# (under Wine 10), w10frame (wine-session.sh start: Windows 10's frame),
# ppiN (the user's density, N pixels per inch).
function(add_wine_session name state arch)
  set(more)
  set(root)
  foreach(word IN LISTS ARGN)
    if(word STREQUAL "WINE10")
      set(root ${WINE10_ROOT})
      list(APPEND more ${WINE10_ROOT})
    else()
      list(APPEND more ${word})
    endif()
  endforeach()
  add_test(NAME ${name}.session.start COMMAND ${WINE_E2E_TOOLS}/wine-session.sh start ${state} ${arch} ${more})
  add_test(NAME ${name}.session.stop COMMAND ${WINE_E2E_TOOLS}/wine-session.sh stop ${state})
  set_tests_properties(${name}.session.start PROPERTIES
    FIXTURES_SETUP ${name}_wine RESOURCE_LOCK ${name}_session TIMEOUT 300)
  if(root)
    set_tests_properties(${name}.session.start PROPERTIES FIXTURES_REQUIRED wine10_root)
  endif()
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

# The test kit's ZIP (tests/kit), whose runner runs every row: the kit's
# own rows on Windows and in kit.rows.N, and the rows below.
set(KIT_ZIP ${CMAKE_BINARY_DIR}/thermometer-${PROJECT_VERSION}-tests-win32.zip)
# The bound on one row's probe, which the kit's runner holds to (row_run.h);
# the probe bounds its own waits, so this catches one that hangs.
set(ROW_BOUND_SECONDS 100)

# The bound on a run of run-row.sh: the kit's bound on the row, and time to
# unpack the kit and tidy up after.
math(EXPR ROW_RUN_BOUND_SECONDS "${ROW_BOUND_SECONDS} + 40")

# The rows ARGN as tests NAME.ROW in SESSION (as above), each a run of the
# kit's runner in the folder RUNS/ROW with EXE as the program under test and
# the library the row's line names (tests/e2e/run-row.sh).
function(add_row_tests name session exe runs)
  math(EXPR ctest_bound "${ROW_RUN_BOUND_SECONDS} + 20")
  foreach(row IN LISTS ARGN)
    add_wine_test(${name}.${row} ${session}
      ${WINE_E2E_TOOLS}/run-row.sh @SESSION@ ${row} ${runs}/${row} ${KIT_ZIP} ${exe} ${ROW_RUN_BOUND_SECONDS})
    set_tests_properties(${name}.${row} PROPERTIES TIMEOUT ${ctest_bound})
  endforeach()
endfunction()
