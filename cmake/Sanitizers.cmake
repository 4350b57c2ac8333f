# The sanitizer build instruments everything it compiles, so it only compiles
# what the tests need (programs and benchmarks are switched off by its preset).
if(JANGGI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The ThreadSanitizer build compiles only the tests labelled "tsan" (those that
# run threads against shared state) and what they link: build the target
# janggi_tsan_tests.
if(JANGGI_SANITIZE_THREAD)
  if(JANGGI_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  # Asio's fenced blocks use atomic_thread_fence, which GCC warns TSan does not
  # model; Asio's own locking is what the tests rely on.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()
