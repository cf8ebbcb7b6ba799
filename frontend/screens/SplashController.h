#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The first scene's screen: the brand owner's logo, then the studio's logo with the brand
// owner's line, while the analytics check and the monetisation manager start; then "Landing",
// exactly once: when the logos are done and the manager is ready, or at the 5 s time-out.
class SplashController final : public engine::Behaviour {
public:
    static constexpr const char* MORE_APPS_LABEL = "more apps";
    static constexpr const char* GATE_QUESTION = "What year were you born";
    static constexpr float TIMEOUT_SECONDS = 5.0f;

    engine::Ref<engine::ui::Image> Orvex;
    engine::Ref<engine::ui::Text> OrvexText;
    engine::Ref<engine::ui::Image> brackenfold;

    void Awake() override;
    void Start() override;

    void StartSplashSequence();
    // The exit test: the logos' end and the manager's start-up report both call it.
    void handleSplashTweenComplete();
    void SetupTimeout();

    // The Android API level (0 off Android).
    static int getSDKInt();

private:
    void StartAnalyticsCheck();
    void LeaveForLanding();

    bool _finishedShowingSplash = false;
    bool _setupTimedout = false;
    bool _left = false;
};
