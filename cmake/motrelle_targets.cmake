# Helpers that turn folders of sources into targets. Sources are globbed, so adding a file needs
# no CMake edit; a folder that holds nothing yet still yields a target (an INTERFACE one), so the
# rest of the build links against it unchanged.

# Compiler settings for our own code (never for third-party targets such as googletest).
function(motrelle_compile_options target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8 /EHsc)
  else()
    # Options structs are filled with designated initializers that leave the rest at their
    # defaults, which -Wextra would flag as missing.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
      -Wno-missing-field-initializers)
    if(MOTRELLE_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
  if(MINGW)
    # Unused code and data are dropped at link time, so the exe stays small.
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endif()
endfunction()

# motrelle_glob_library(<name> GLOBS <pattern>... [EXCLUDE <file>...])
# A static library of the matched sources, or an INTERFACE library when nothing matches.
function(motrelle_glob_library name)
  cmake_parse_arguments(ARG "" "" "GLOBS;RECURSE_GLOBS;EXCLUDE" ${ARGN})
  set(sources)
  if(ARG_GLOBS)
    file(GLOB globbed CONFIGURE_DEPENDS ${ARG_GLOBS})
    list(APPEND sources ${globbed})
  endif()
  if(ARG_RECURSE_GLOBS)
    file(GLOB_RECURSE globbed CONFIGURE_DEPENDS ${ARG_RECURSE_GLOBS})
    list(APPEND sources ${globbed})
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${excluded})
  endforeach()
  list(REMOVE_DUPLICATES sources)
  list(SORT sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    motrelle_compile_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    message(STATUS "Motrelle: no sources yet for ${name}")
  endif()
endfunction()

# Links a library of either kind (STATIC or INTERFACE) with the right keyword.
function(motrelle_link target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

# Defines for a library that includes <windows.h>; they travel to everything that links it.
function(motrelle_win32_definitions target)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  target_compile_definitions(${target} ${scope}
    UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
endfunction()

# One executable per source file: <prefix><file name without extension>.
function(motrelle_executables_per_file prefix)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${prefix}${stem} ${source})
    target_link_libraries(${prefix}${stem} PRIVATE ${ARG_LIBS})
    motrelle_compile_options(${prefix}${stem})
  endforeach()
endfunction()
