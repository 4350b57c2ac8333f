# janggi_werror(target): warnings stop the build (JANGGI_WERROR), except the
# kinds GCC 12 reports falsely inside the standard library's inlined string,
# function and regex code once it optimises at -O3 (Release): those stay
# warnings there, so `make run` builds on every machine.
function(janggi_werror target)
  if(NOT JANGGI_WERROR)
    return()
  endif()
  target_compile_options(${target} PRIVATE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release>:-Wno-error=restrict -Wno-error=stringop-overflow
        -Wno-error=maybe-uninitialized>)
  endif()
endfunction()

# janggi_warnings(target): the warning set every target of the project builds
# clean with. -Wnull-dereference is left out: GCC 12 reports false positives
# inside the standard library at -O3. Warnings stop the build only with
# JANGGI_WERROR (the presets and CI turn it on), so a user's plain build with
# another compiler or optimisation level never fails on a new warning.
function(janggi_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  janggi_werror(${target})
endfunction()

# Tests and benchmarks use macro-heavy third-party headers; they keep the main
# warnings but not the strictest conversion checks.
function(janggi_test_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  janggi_werror(${target})
endfunction()
