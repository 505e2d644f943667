# The layer and the program's logic on the simulated backend, for the unit tests.
target_sources(vcl PRIVATE
  vcl/sim/backend.cpp
  vcl/sim/binding.cpp
  vcl/sim/guard.cpp
)
if(BUILD_TESTING)
  add_subdirectory(tests/unit)
endif()
