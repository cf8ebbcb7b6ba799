#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// One card of the chapter carousel. The carousel writes `position` and calls SetActive every
// frame, so only the card nearest the centre shows its play icon and takes taps.
class ChaptersCard final : public engine::Behaviour {
public:
    engine::Vector3 position;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Transform> playImage;
    int chapterNr = 0;

    void Init(int chapterNr);
    void SetActive(bool state);
    void OnClickMe();

private:
    int _shown = -1;  // the play icon's last state; -1 before the first call
};
