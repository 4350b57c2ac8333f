# janggi_add_test(name SOURCES a.cpp ... LIBS lib ...): one GoogleTest program
# registered with CTest test by test. Tests that need GL carry the label "gl";
# tests that exercise threads carry "tsan" and also run under ThreadSanitizer.
if(JANGGI_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(JANGGI_SANITIZE_THREAD)
    add_custom_target(janggi_tsan_tests)
  endif()
endif()

function(janggi_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT JANGGI_BUILD_TESTS)
    # The target exists so that folders may add settings to it, but it is
    # never built.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    return()
  endif()
  if(JANGGI_SANITIZE_THREAD)
    # Every test target exists (folders may add settings to it), but only the
    # threaded ones are built and registered.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    if(NOT "tsan" IN_LIST ARG_LABELS)
      target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
      return()
    endif()
    add_dependencies(janggi_tsan_tests ${name})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  janggi_test_warnings(${name})
  set(props "")
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${props})
endfunction()
