#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/AdvertService.h"
#include "framework/MulticastEvent.h"

#include <string>

namespace Orvex::MonetisationManager {

// The game's own advert component over the advertising service: one kept instance that
// plays a video, else an interstitial, and reloads both after every advert. Nothing calls
// it; it acts only where a scene holds it, and then takes the service's event callbacks.
class AdvertController final : public engine::Behaviour {
public:
    using AdvertCtrlEvent = Brackenfold::MulticastEvent<>;

    static inline bool ENABLED = true;
    static inline engine::Ref<AdvertController> instance;

    void Start() override;
    void OnDestroy() override;

    void Init();
    // With `reward` false plays the video (else the interstitial); with true does nothing more.
    void Show(bool reward);
    void PlayVideo();
    void PlayInterstitial();
    void OnAdEnd();
    void OnAdInitFail() {}
    void OnAdInitSuccess() {}

    int VIDEO_ID = 41320;
    int INTER_ID = 41318;
    int INTER_LARGE_ID = 41319;   // for screens 1024 pixels wide or wider
    // The name the service's bumper page carries; a setting of the app.
    std::string AppTitle;
    AdvertCtrlEvent OnAdvertFinish;

    int VideoId() const { return videoId; }
    int InterId() const { return interId; }

private:
    void HandleVideoEvent(int placement, engine::platform::AdEvent event);
    void HandleInterstitialEvent(int placement, engine::platform::AdEvent event);
    void HandleEvent(const std::string& kind, engine::platform::AdEvent event);

    int videoId = 0;
    int interId = 0;
    bool adCompleted = false;
};

} // namespace Orvex::MonetisationManager
