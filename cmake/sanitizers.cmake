# Native sanitizer builds (linux-asan, linux-tsan presets). Applied to the whole build, googletest
# included, so every object agrees on the instrumentation.
if(MOTRELLE_SANITIZE)
  if(MSVC OR WIN32)
    message(FATAL_ERROR "Motrelle: MOTRELLE_SANITIZE is for native Linux builds")
  endif()
  set(flags -fsanitize=${MOTRELLE_SANITIZE} -fno-omit-frame-pointer -g)
  if(MOTRELLE_SANITIZE MATCHES "address|undefined")
    # The first report fails the test instead of scrolling past.
    list(APPEND flags -fno-sanitize-recover=all)
  endif()
  add_compile_options(${flags})
  add_link_options(-fsanitize=${MOTRELLE_SANITIZE})
endif()
