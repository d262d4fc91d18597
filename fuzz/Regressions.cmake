# Every fuzz target as a CTest test (label "fuzz"): the inputs that once
# broke it (fuzz/regressions/TARGET) run once each, then a short fixed-seed
# run. `ctest --preset fuzz`; tools/fuzz.sh fuzzes for longer.
enable_testing()
get_property(kkt_fuzz_targets DIRECTORY ${PROJECT_SOURCE_DIR}/fuzz PROPERTY BUILDSYSTEM_TARGETS)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artifacts)
foreach(t IN LISTS kkt_fuzz_targets)
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "EXECUTABLE" OR NOT t MATCHES "^fuzz_" OR t MATCHES "_dict$")
    continue()
  endif()
  file(GLOB inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/regressions/${t}/*)
  if(inputs)
    add_test(NAME ${t}.regressions COMMAND ${t} -artifact_prefix=${CMAKE_BINARY_DIR}/artifacts/ ${inputs})
    set_tests_properties(${t}.regressions PROPERTIES LABELS fuzz)
  endif()
  add_test(NAME ${t}.short COMMAND ${t} -seed=1 -runs=300 -max_len=4096
    -artifact_prefix=${CMAKE_BINARY_DIR}/artifacts/)
  set_tests_properties(${t}.short PROPERTIES LABELS fuzz)
endforeach()
