# The monetisation manager's default popup image, drawn by code.
set(MM_POPUP_IMAGE ${GAME_ASSETS_DIR}/Resources/MM/defaultPopupImage.png)
game_content_step(NAME mm-popup-image
  OUTPUT ${MM_POPUP_IMAGE}
  COMMAND $<TARGET_FILE:mmpopupimage> ${MM_POPUP_IMAGE}
  DEPENDS mmpopupimage)
