# The sanitizer build instruments everything it compiles, so it only compiles
# what the tests need (programs and benchmarks are switched off by its preset).
if(JANGGI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
