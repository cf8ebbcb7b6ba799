/*
 * Runs a cycle of loading, playing and reloading adverts through the platform's advertising
 * service. Start keeps a single instance and calls Init, which configures and loads both formats
 * and hooks up their events. Show tries the video, then the interstitial, and goes straight to
 * OnAdEnd if neither is available. Otherwise the service's events lead to OnAdEnd, which tells the
 * listeners and calls Init again for the next advert.
 */
#include "monetisation/AdvertController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "gameplay/GameManager.h"

namespace Orvex::MonetisationManager {
using engine::Log;
using engine::platform::AdCloseButton;
using engine::platform::AdEvent;
using engine::platform::AdFormat;
using engine::platform::Platform;
namespace {

void Say(const std::string& text) { Log::Info("--- ADVERT --- " + text); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

} // namespace

void AdvertController::Start() {
    if (!ENABLED) return;
    // A second component destroys its own object before touching the service. Its OnDestroy leaves
    // instance alone, since that still refers to the first.
    if (instance && instance.get() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    // Applied to the root, so the whole hierarchy above this component survives a scene change.
    engine::GameObject::DontDestroyOnLoad(&transform().root().gameObject());
    instance = this;
    Platform::Adverts().Initialise(true);
    Init();
}

void AdvertController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// Runs at start and again after every advert, so the settings and both ids are applied afresh each
// time.
void AdvertController::Init() {
    constexpr bool debug = engine::platform::AppFacts::IsDebugBuild();
    Say("Init");
    videoId = VIDEO_ID;
    // A width of 1023 takes INTER_ID; 1024 takes INTER_LARGE_ID.
    interId = Platform::Facts().ScreenWidth() < 1024 ? INTER_ID : INTER_LARGE_ID;
    Say("video id: " + std::to_string(videoId));
    Say("inter id: " + std::to_string(interId));
    auto& service = Platform::Adverts();
    service.SetBumperAppName(AppTitle);
    // The callbacks hold this reference instead of a bare this, so an event that arrives after the
    // component is destroyed does nothing.
    engine::Ref<AdvertController> self(this);

    service.SetProductionConfiguration(AdFormat::Video);
    service.SetTestMode(AdFormat::Video, debug);
    if (debug) service.SetBumperPage(true);
    service.SetParentalGate(AdFormat::Video, true);
    service.SetLandscape(AdFormat::Video);
    service.SetCloseButton(debug ? AdCloseButton::WithWarning : AdCloseButton::Plain);
    service.SetCloseAtEnd(true);
    service.Load(AdFormat::Video, videoId);
    service.SetEventCallback(AdFormat::Video, [self](int placement, AdEvent event) {
        if (AdvertController* c = self.get()) c->HandleVideoEvent(placement, event);
    });

    // The bumper page belongs to the video format only.
    service.SetProductionConfiguration(AdFormat::Interstitial);
    service.SetTestMode(AdFormat::Interstitial, debug);
    service.SetParentalGate(AdFormat::Interstitial, true);
    service.SetLandscape(AdFormat::Interstitial);
    service.Load(AdFormat::Interstitial, interId);
    service.SetEventCallback(AdFormat::Interstitial, [self](int placement, AdEvent event) {
        if (AdvertController* c = self.get()) c->HandleInterstitialEvent(placement, event);
    });
}

void AdvertController::Show(bool reward) {
    Say("show");
    // Cleared before playing so that the Closed event can tell an advert cut short from one that
    // ran to its end.
    adCompleted = false;
    if (!reward) PlayVideo();
}

void AdvertController::PlayVideo() {
    auto& service = Platform::Adverts();
    const bool available = service.HasAdAvailable(AdFormat::Video, videoId);
    Say("play video: " + std::to_string(videoId) + " / " + TrueFalse(available));
    if (available) service.Play(AdFormat::Video, videoId);
    else PlayInterstitial();
}

void AdvertController::PlayInterstitial() {
    auto& service = Platform::Adverts();
    const bool available = service.HasAdAvailable(AdFormat::Interstitial, interId);
    Say("play interstitial: " + std::to_string(interId) + " / " + TrueFalse(available));
    // This is the last fallback: with nothing to play, OnAdEnd runs at once, so listeners waiting
    // on OnAdvertFinish still hear back.
    if (available) service.Play(AdFormat::Interstitial, interId);
    else OnAdEnd();
}

void AdvertController::OnAdEnd() {
    Log::Info("--- ADVERT--- ad end");
    // Listeners run before Init reloads the adverts.
    if (OnAdvertFinish.HasHandlers()) OnAdvertFinish.Raise();
    Init();
}

void AdvertController::HandleVideoEvent(int, AdEvent event) {
    Say(engine::platform::AdEventName(event));
    HandleEvent("video", event);
}

void AdvertController::HandleInterstitialEvent(int, AdEvent event) { HandleEvent("inter", event); }

// Both formats end the same way; only their log lines differ.
void AdvertController::HandleEvent(const std::string& kind, AdEvent event) {
    // Ended only records completion; the cycle finishes on Closed or FailedToShow. An advert
    // watched through tracks Start and Completed, while one closed early tracks Start and Close.
    switch (event) {
    case AdEvent::Loaded: Say(kind + " ad loaded"); break;
    case AdEvent::Empty: Say(kind + " ad empty"); break;
    case AdEvent::FailedToLoad: Say(kind + " ad failed to load"); break;
    case AdEvent::Shown:
        Say(kind + " ad shown");
        GameManager::TrackEvent("ad", "AD", "Start");
        break;
    case AdEvent::FailedToShow:
        Say(kind + " ad failed");
        OnAdEnd();
        break;
    case AdEvent::Ended:
        Say(kind + " ad ended");
        adCompleted = true;
        GameManager::TrackEvent("ad", "AD", "Completed");
        break;
    case AdEvent::Closed:
        Say(kind + " ad closed");
        if (!adCompleted) GameManager::TrackEvent("ad", "AD", "Close");
        OnAdEnd();
        break;
    default: break;
    }
}

} // namespace Orvex::MonetisationManager
