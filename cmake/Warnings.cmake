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
  if(JANGGI_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Tests and benchmarks use macro-heavy third-party headers; they keep the main
# warnings but not the strictest conversion checks.
function(janggi_test_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(JANGGI_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
