#pragma once
#include "engine/core/Object.h"
#include "frontend/widgets/CommonButton.h"

class LevelSelectController;

// Pages the level select's grid by `direction` (+1 or -1) chapters.
class NextChapterButton final : public CommonButton {
public:
    engine::Ref<LevelSelectController> levelSelectController;
    int direction = 1;

    void onClick() override;
};
