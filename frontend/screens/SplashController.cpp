/*
 * Runs the first scene: it starts the cross-promotion tool, the analytics check and the
 * monetisation manager, and plays the logo fades meanwhile. The manager's report and the
 * sequence's callback at 3.5 s both lead to the same exit test, and the later of the two normally
 * finds both conditions met. A timer set beside them leaves without waiting for the manager. These
 * paths share `_left` and `_setupTimedout`, so the first to leave shuts out the others. Callbacks
 * that may come late hold handles instead of raw pointers.
 */
#include "frontend/screens/SplashController.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "framework/BaseAppController.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "gameplay/GameManager.h"
#include "monetisation/MonetisationManager.h"

namespace {
using engine::Log;
using Orvex::MonetisationManager::MonetisationManager;

// Changes the alpha alone and keeps the tint; an unassigned graphic is skipped.
void SetAlpha(engine::ui::Graphic* g, float a) {
    if (g) g->color.a = a;
}
} // namespace

void SplashController::Awake() {
    // The engine has no analytics or performance reporting of its own; only the logger.
    SetAlpha(brackenfold.get(), 0);
    // Both start invisible because the sequence fades them in at 1.5 s. `Orvex` is left as the
    // scene has it and is only faded out.
    SetAlpha(OrvexText.get(), 0);
    Brackenfold::SetReleaseLogging(false);
}

void SplashController::Start() {
    Log::Info("Splash 1");
    if (auto* tool = Orvex::CrossPromotion::CrossPromotionalToolManager::Instance())
        tool->Setup(Orvex::CrossPromotion::PromotionalToolPlatform::Google, MORE_APPS_LABEL, GATE_QUESTION);
    Log::Info("Splash 2");
    StartAnalyticsCheck();
    Log::Info("Splash 3");
    Log::Info("Splash 4");
    StartSplashSequence();
    Log::Info("Splash 5");
    Log::Info("Splash 6");
    GameManager::CurrentActiveScreen = "Splash";
    GameManager::TrackEvent("app_screen", "Screen", "Splash");
}

void SplashController::StartAnalyticsCheck() {
    // The catch covers only what is thrown on this thread while the check is being started. A
    // check that runs and fails arrives as a status in the callback and is logged there.
    try {
        // The check answers on a worker thread; the flag is set on the main thread, through a
        // handle, so an answer that comes after the services are gone writes nowhere.
        engine::Ref<GameData> data(GameService::Data());
        engine::platform::Platform::Analytics().CheckDependencies([data](engine::platform::DependencyStatus status) {
            engine::MainThread::Post([data, status] {
                if (status == engine::platform::DependencyStatus::Available) {
                    if (GameData* d = data.get()) d->CanUseAnalytics = true;
                    Log::Info("Analytics service is available");
                } else {
                    Log::Error(std::string("Could not resolve all analytics service dependencies: ") +
                               engine::platform::DependencyStatusName(status));
                }
            });
        });
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics service failed to set up: ") + e.what());
    }
}

void SplashController::StartSplashSequence() {
    engine::Ref<SplashController> self(this);
    // If the manager reports at once, `_finishedShowingSplash` is still false and the exit test
    // does nothing; the callback at 3.5 s then repeats it. With no manager at all the test cannot
    // pass, and the time-out is the way out.
    if (MonetisationManager* manager = MonetisationManager::Instance.get())
        manager->Init(MonetisationManager::PLATFORM_GOOGLE, [self] {
            if (SplashController* s = self.get()) s->handleSplashTweenComplete();
        });
    else
        Log::Error("Splash: no monetisation manager in the first scene");

    // Positions are seconds from the start: the first logo fades out from 1.0 to 1.5, the studio
    // logo and the line fade in from 1.5 to 2.0, stay until 3.0 and are gone at 3.5.
    auto sequence = engine::tween::Tweens::Sequence();
    if (auto* logo = Orvex.get()) sequence->Insert(1.0f, engine::tween::DOFade(*logo, 0, 0.5f));
    if (auto* studio = brackenfold.get()) {
        sequence->Insert(1.5f, engine::tween::DOFade(*studio, 1, 0.5f));
        sequence->Insert(3.0f, engine::tween::DOFade(*studio, 0, 0.5f));
    }
    if (auto* line = OrvexText.get()) {
        sequence->Insert(1.5f, engine::tween::DOFade(*line, 1, 0.5f));
        sequence->Insert(3.0f, engine::tween::DOFade(*line, 0, 0.5f));
    }
    // The end is placed on its own, so missing pictures leave the timing as it is.
    sequence->InsertCallback(3.5f, [self] {
        if (SplashController* s = self.get()) {
            s->_finishedShowingSplash = true;
            s->handleSplashTweenComplete();
        }
    });
    sequence->SetTarget(this);

    // The string must match the one given to CancelInvoke. At 5 s the manager has 1.5 s left after
    // the logos end.
    Invoke("SetupTimeout", TIMEOUT_SECONDS);
}

void SplashController::handleSplashTweenComplete() {
    if (_setupTimedout || _left) return;
    MonetisationManager* manager = MonetisationManager::Instance.get();
    // Readiness is asked afresh on each call, since the caller may be the sequence and not the
    // manager.
    const bool ready = manager && manager->IsReady();
    Log::Info(std::string("----- HANDLE SPLASH FINISHED ") + (ready ? "True" : "False"));
    if (ready && _finishedShowingSplash) {
        CancelInvoke("SetupTimeout");
        LeaveForLanding();
    }
}

void SplashController::SetupTimeout() {
    if (_left) return;
    // Set before the manager is told, so that if ManuallyCompletedInit runs the Init callback, the
    // exit test returns at once and the scene is not asked for twice.
    _setupTimedout = true;
    if (MonetisationManager* manager = MonetisationManager::Instance.get()) manager->ManuallyCompletedInit();
    Log::Info("----- TIMING OUT!");
    LeaveForLanding();
}

void SplashController::LeaveForLanding() {
    // Set before the early return below, so later calls stop even when no scene is loaded from
    // here.
    _left = true;
    // A scene asked for on the command line replaces the first scene by itself.
    if (Brackenfold::BaseAppController::LaunchedIntoScene()) return;
    engine::scene::SceneManager::LoadScene("Landing");
}

int SplashController::getSDKInt() { return engine::platform::Platform::Android().ApiLevel(); }
