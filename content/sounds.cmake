# Sound clips: synthesised into a staging folder, then packed as the shipped "sounds" bundle
# (the shipped data folder followed by the bundle's name).
set(SOUNDS_SRC_DIR ${CMAKE_BINARY_DIR}/staging/sounds_src)
set(SOUNDS_SRC_STAMP ${CMAKE_BINARY_DIR}/staging/sounds_src.stamp)
game_content_step(NAME sounds
  OUTPUT ${SOUNDS_SRC_STAMP}
  COMMAND $<TARGET_FILE:soundsynth> --out ${SOUNDS_SRC_DIR} --stamp ${SOUNDS_SRC_STAMP}
  DEPENDS soundsynth)
game_content_step(NAME sounds-bundle
  OUTPUT ${GAME_ASSETS_DIR}/StreamingAssets/sounds
  COMMAND $<TARGET_FILE:bundlepack> ${SOUNDS_SRC_DIR} ${GAME_ASSETS_DIR}/StreamingAssets/sounds
  DEPENDS bundlepack ${SOUNDS_SRC_STAMP})
# The synthesiser runs on every build and in the tests; keep it quick in debug and sanitizer builds.
target_compile_options(soundsynth PRIVATE -O2)
# The same clips in the shipped resources at their sound names' paths, for the channels'
# plays by name (the first name of the table stands for the set).
game_content_step(NAME sounds-resources
  OUTPUT ${GAME_ASSETS_DIR}/Resources/Gameplay_Loop.wav
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SOUNDS_SRC_DIR} ${GAME_ASSETS_DIR}/Resources
  DEPENDS ${SOUNDS_SRC_STAMP})
