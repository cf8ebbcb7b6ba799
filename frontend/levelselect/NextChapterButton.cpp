/*
 * Reports the click, plays the button's feedback and passes the signed direction to the
 * controller, if one is set.
 */
#include "frontend/levelselect/NextChapterButton.h"

#include "frontend/levelselect/LevelSelectController.h"
#include "gameplay/GameManager.h"

void NextChapterButton::onClick() {
    GameManager::TrackEvent("button", "Button", "NextChapter_Level_Select");
    PlayClick();
    Flip();
    if (auto* controller = levelSelectController.get()) controller->ChangeChapter(direction);
}
