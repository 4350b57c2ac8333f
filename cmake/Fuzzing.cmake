# libFuzzer targets (the "fuzz" preset, built with clang): every library the
# targets link is compiled with the fuzzer's coverage and ASan + UBSan, the
# targets themselves link libFuzzer's main.
#
# janggi_add_fuzz_target(name SOURCES a.cpp ... LIBS lib ... CORPUS dir)
#   builds bin/fuzz-<name> when JANGGI_FUZZ is on (nothing otherwise) and
#   lists it with its corpus folder (relative to the calling folder) in
#   <build>/fuzz-targets.txt, which scripts/run-fuzz.sh reads. Build every
#   target with the target janggi_fuzz_targets. The fuzz preset builds only
#   these targets and what they link.
option(JANGGI_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(JANGGI_FUZZ_MANIFEST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
if(JANGGI_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (-fsanitize=fuzzer); use the fuzz preset")
  endif()
  if(JANGGI_SANITIZE OR JANGGI_SANITIZE_THREAD)
    message(FATAL_ERROR "JANGGI_FUZZ brings its own sanitizers")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(janggi_fuzz_targets)
  file(WRITE ${JANGGI_FUZZ_MANIFEST} "")
endif()

function(janggi_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT JANGGI_FUZZ)
    return()
  endif()
  if(NOT ARG_CORPUS OR NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    message(FATAL_ERROR "fuzz target ${name}: CORPUS must name a folder of samples")
  endif()
  set(target fuzz-${name})
  add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # janggi_base for the logger every target silences (fuzz/QuietLog.h).
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} janggi_base)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  # The libraries are held warning-free by the GCC presets; clang's own
  # warnings in them do not stop this build, the targets' own files must be clean.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  add_dependencies(janggi_fuzz_targets ${target})
  file(APPEND ${JANGGI_FUZZ_MANIFEST}
       "${target} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS}\n")
endfunction()
