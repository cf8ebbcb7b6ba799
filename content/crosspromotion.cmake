# The cross-promotion tool's pictures: the offline "more apps" page's images and the shipped
# promoted icon, drawn into the shipped data folder (StreamingAssets) beside the page's
# hand-written files.
file(GLOB CROSSPROMO_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/crosspromotion/pictures/*.json)
set(CROSSPROMO_STAMP ${CMAKE_BINARY_DIR}/staging/crosspromotion-pictures.stamp)
game_content_step(NAME crosspromotion-pictures
  OUTPUT ${CROSSPROMO_STAMP}
  COMMAND $<TARGET_FILE:picturegen> --in ${CMAKE_SOURCE_DIR}/content/crosspromotion/pictures
          --out ${GAME_ASSETS_DIR}/StreamingAssets --stamp ${CROSSPROMO_STAMP}
  DEPENDS picturegen ${CROSSPROMO_PICTURES})
