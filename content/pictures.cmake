# Pictures: drawn from the descriptions in content/pictures/ into the shipped resources,
# each a PNG with its slicing JSON beside it.
file(GLOB PICTURE_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/pictures/*.json)
set(PICTURES_STAMP ${CMAKE_BINARY_DIR}/staging/pictures.stamp)
game_content_step(NAME pictures
  OUTPUT ${PICTURES_STAMP}
  COMMAND $<TARGET_FILE:picturegen> --in ${CMAKE_SOURCE_DIR}/content/pictures
          --out ${GAME_ASSETS_DIR}/Resources --stamp ${PICTURES_STAMP}
  DEPENDS picturegen ${PICTURE_DESCRIPTIONS})
# The generator runs on every build and in the tests; keep it quick in debug and sanitizer builds.
target_compile_options(picturegen PRIVATE -O2)
