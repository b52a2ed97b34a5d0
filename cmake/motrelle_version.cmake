# The one version of the program is the project version in CMakeLists.txt. It is written into
# app/version.h under the build folder (for the title and the version resource) and into the
# manifest the resource script embeds; scripts/release names the zip after it.
set(MOTRELLE_VERSION_QUAD
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(MOTRELLE_VERSION_NUMBERS
  "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, 0")
set(MOTRELLE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/resources/version.h.in
  ${MOTRELLE_GENERATED_DIR}/app/version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/motrelle.manifest.in
  ${MOTRELLE_GENERATED_DIR}/motrelle.manifest @ONLY)
