#pragma once
#include "frontend/widgets/CommonButton.h"

// The small buttons of the menus and level panes; each click does one job.

class StartButton final : public CommonButton {
public:
    void onClick() override;
};

class BackButton final : public CommonButton {
public:
    void onClick() override;
};

class ChapterBackButton final : public CommonButton {
public:
    void onClick() override;
};

class LevelBackButton final : public CommonButton {
public:
    void onClick() override;
};

class SwitchButton final : public CommonButton {
public:
    void onClick() override;
};

// Opens the level cover flow from the level select.
class CoverFlowButton final : public CommonButton {
public:
    void onClick() override;
};

class HomeButton final : public CommonButton {
public:
    void onClick() override;
};

// Restart from the pause pane (time scale below 1) or replay from the end-of-level pane.
class RestartButton final : public CommonButton {
public:
    void onClick() override;
};

// Acts once per showing of its pane.
class ContinueButton final : public CommonButton {
public:
    bool clicked = false;
    void OnEnable() override { clicked = false; }
    void onClick() override;
};

class EndGameButton final : public CommonButton {
public:
    void onClick() override;
};
