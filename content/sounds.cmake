# Sound clips: synthesised into a staging folder; the "sounds" bundle is packed from it.
set(SOUNDS_SRC_DIR ${CMAKE_BINARY_DIR}/staging/sounds_src)
game_content_step(NAME sounds
  OUTPUT ${SOUNDS_SRC_DIR}/manifest.txt
  COMMAND $<TARGET_FILE:soundsynth> --out ${SOUNDS_SRC_DIR}
  DEPENDS soundsynth)
