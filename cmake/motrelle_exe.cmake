# The program itself: app/main.cpp and the platform library of this build.
set(main_source ${PROJECT_SOURCE_DIR}/app/main.cpp)
if(NOT EXISTS ${main_source})
  message(STATUS "Motrelle: app/main.cpp not written yet; no motrelle executable")
  return()
endif()

if(WIN32)
  set(rc_source ${PROJECT_SOURCE_DIR}/resources/motrelle.rc)
  add_executable(motrelle WIN32 ${main_source} ${rc_source})
  # The .rc names icon.ico, the generated motrelle.manifest and app/version.h by file name.
  set_property(SOURCE ${rc_source} APPEND PROPERTY
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icon.ico
                   ${MOTRELLE_GENERATED_DIR}/motrelle.manifest
                   ${MOTRELLE_GENERATED_DIR}/app/version.h)
  set_property(SOURCE ${rc_source} PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/resources
    ${MOTRELLE_GENERATED_DIR})
  # A wide entry point (wWinMain) needs -municode with MinGW; the narrow one must not have it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${main_source})
  file(READ ${main_source} main_text)
  if(MINGW AND main_text MATCHES "wWinMain|wmain")
    target_link_options(motrelle PRIVATE -municode)
  endif()
  if(MSVC)
    # Our .rc embeds the manifest; the linker must not add a second one.
    target_link_options(motrelle PRIVATE /MANIFEST:NO)
  endif()
else()
  add_executable(motrelle ${main_source})
endif()
target_link_libraries(motrelle PRIVATE ${MOTRELLE_PLATFORM_LIB})
motrelle_compile_options(motrelle)

if(MINGW)
  target_link_options(motrelle PRIVATE -Wl,--gc-sections
    $<$<CONFIG:Release,MinSizeRel>:-s>)
  target_compile_options(motrelle PRIVATE $<$<CONFIG:Release,MinSizeRel>:-Os>)
endif()

# The program finds its icons in a resources folder beside the exe; a copy also sits directly
# beside it so the exe and its icons can be handed out as one folder.
set(icon_files ${PROJECT_SOURCE_DIR}/resources/icon.ico ${PROJECT_SOURCE_DIR}/resources/icon.png)
add_custom_command(TARGET motrelle POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:motrelle>/resources
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon_files} $<TARGET_FILE_DIR:motrelle>/resources
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon_files} $<TARGET_FILE_DIR:motrelle>
  VERBATIM)
