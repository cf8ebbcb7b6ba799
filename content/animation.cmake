# Animation: the animator controllers and their clips, made from the short sources in
# content/animation/ into the shipped resources.
file(GLOB ANIMATION_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/animation/*.json)
set(ANIMATION_STAMP ${CMAKE_BINARY_DIR}/staging/animation.stamp)
game_content_step(NAME animation
  OUTPUT ${ANIMATION_STAMP}
  COMMAND $<TARGET_FILE:animgen> --in ${CMAKE_SOURCE_DIR}/content/animation
          --out ${GAME_ASSETS_DIR}/Resources --stamp ${ANIMATION_STAMP}
  DEPENDS animgen ${ANIMATION_SOURCES})
