# Read by ctest after the discovered core tests: each of them is labelled
# quick as well as tsan (a list that gtest_discover_tests cannot pass on).
foreach(test IN LISTS core_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES LABELS "tsan;quick")
endforeach()
