# GoogleTest comes from Debian: the packaged library natively (libgtest-dev), and the packaged
# sources (googletest, /usr/src/googletest) built with our compiler for MinGW. Defines the targets
# GTest::gtest, GTest::gtest_main, GTest::gmock, GTest::gmock_main and sets MOTRELLE_HAVE_GTEST.

set(MOTRELLE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")

if(CMAKE_CROSSCOMPILING OR MINGW)
  if(EXISTS "${MOTRELLE_GTEST_SOURCE_DIR}/CMakeLists.txt")
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${MOTRELLE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
    foreach(lib gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
    set(MOTRELLE_HAVE_GTEST TRUE)
  endif()
else()
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(MOTRELLE_HAVE_GTEST TRUE)
  endif()
endif()

if(NOT MOTRELLE_HAVE_GTEST)
  message(WARNING "Motrelle: GoogleTest not found; tests are not built")
endif()
