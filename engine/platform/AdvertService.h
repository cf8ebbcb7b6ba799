#pragma once
#include <functional>
#include <string>

namespace engine::platform {

// A child-directed advertising service with two formats, each addressed by numeric placement.
enum class AdFormat { Video, Interstitial };

// The service's event codes, as it reports them.
enum class AdEvent {
    Loaded = 0,
    Empty = 1,          // nothing to serve
    FailedToLoad = 2,
    AlreadyLoaded = 3,
    Shown = 4,
    FailedToShow = 5,
    Clicked = 6,
    Ended = 7,          // played to its end
    Closed = 8,
    Paused = 9,
    Playing = 10,
};

enum class AdCloseButton { None, Plain, WithWarning };

const char* AdEventName(AdEvent event);

// The advertising service's operations. Events arrive on the main thread (a stand-in
// delivers them from Tick), never from inside the call that caused them.
class AdvertService {
public:
    using EventCallback = std::function<void(int placement, AdEvent event)>;
    virtual ~AdvertService() = default;

    // Once, before anything else; `logging` switches the service's own log lines.
    virtual void Initialise(bool logging) = 0;
    // The app name shown on the video format's bumper page.
    virtual void SetBumperAppName(const std::string& appName) = 0;

    virtual void SetProductionConfiguration(AdFormat format) = 0;
    virtual void SetTestMode(AdFormat format, bool on) = 0;
    // The service's own parental gate in front of an advert's outside links.
    virtual void SetParentalGate(AdFormat format, bool on) = 0;
    virtual void SetLandscape(AdFormat format) = 0;

    // Video format only.
    virtual void SetCloseAtEnd(bool on) = 0;
    virtual void SetCloseButton(AdCloseButton button) = 0;
    virtual void SetBumperPage(bool on) = 0;

    virtual void Load(AdFormat format, int placement) = 0;
    virtual bool HasAdAvailable(AdFormat format, int placement) const = 0;
    virtual void Play(AdFormat format, int placement) = 0;

    // One callback per format; a later one replaces the earlier.
    virtual void SetEventCallback(AdFormat format, EventCallback callback) = 0;

    // Called by the loop every frame with real (unscaled) seconds.
    virtual void Tick(double /*realSeconds*/) {}
};

} // namespace engine::platform
