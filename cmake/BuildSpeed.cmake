# Build speed on small machines.
#
# janggi_heavy_sources(file...): units whose templates (Boost.Beast, Asio)
# dominate a two-core build. In the optimised configurations they are built
# without debug info: it doubles their compile and link time and is rarely
# read (the sanitizer presets, Debug, keep it for their reports).
function(janggi_heavy_sources)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-g0>")
endfunction()
