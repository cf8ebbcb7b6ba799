# Level scenes: every regular and bonus level, built from the descriptions in content/levels/
# (one per hero) into the shipped scenes folder. The same descriptions give the same files.
file(GLOB LEVEL_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/levels/*.json)
set(LEVELS_STAMP ${CMAKE_BINARY_DIR}/staging/levels.stamp)
game_content_step(NAME levels
  OUTPUT ${LEVELS_STAMP}
  COMMAND $<TARGET_FILE:leveltool> --in ${CMAKE_SOURCE_DIR}/content/levels
          --out ${GAME_ASSETS_DIR}/scenes --stamp ${LEVELS_STAMP}
  DEPENDS leveltool ${LEVEL_DESCRIPTIONS})
