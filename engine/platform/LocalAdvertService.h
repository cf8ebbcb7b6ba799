#pragma once
#include "engine/platform/AdvertService.h"

#include <memory>
#include <optional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine::platform {

// What the stand-in's full-screen advert card shows.
struct AdCard {
    AdFormat format = AdFormat::Video;
    int placement = 0;
    bool testMode = false;
    bool parentalGate = false;
    AdCloseButton closeButton = AdCloseButton::Plain;
    bool bumperPage = false;
    std::string appName;
    double secondsLeft = 0.0;   // until it has played to its end
};

// Draws the card; the interface layer implements it (engine::ui::AdCardView, which the
// service uses unless another presenter is set). Its close button calls
// LocalAdvertService::Close().
class AdCardPresenter {
public:
    virtual ~AdCardPresenter() = default;
    virtual void ShowCard(const AdCard& card) = 0;
    virtual void HideCard() = 0;
};

// The desktop stand-in: every placement has an advert to load unless set otherwise; a
// played advert is a card shown for CardSeconds() of real time, then "ended" and, for an
// interstitial or a video that closes at its end, closed. Events queue and are delivered
// at the next Tick, in order. Playing uses up the loaded advert of the placement.
class LocalAdvertService final : public AdvertService {
public:
    LocalAdvertService() = default;
    ~LocalAdvertService() override;
    LocalAdvertService(const LocalAdvertService&) = delete;
    LocalAdvertService& operator=(const LocalAdvertService&) = delete;

    void Initialise(bool logging) override;
    void SetBumperAppName(const std::string& appName) override;
    void SetProductionConfiguration(AdFormat format) override;
    void SetTestMode(AdFormat format, bool on) override;
    void SetParentalGate(AdFormat format, bool on) override;
    void SetLandscape(AdFormat format) override;
    void SetCloseAtEnd(bool on) override;
    void SetCloseButton(AdCloseButton button) override;
    void SetBumperPage(bool on) override;
    void Load(AdFormat format, int placement) override;
    bool HasAdAvailable(AdFormat format, int placement) const override;
    void Play(AdFormat format, int placement) override;
    void SetEventCallback(AdFormat format, EventCallback callback) override;
    void Tick(double realSeconds) override;

    // The card's close button: closes the card; before its end the advert counts as skipped.
    void Close();
    // A click on the card.
    void Click();
    // The card on screen, or null.
    const AdCard* Card() const { return card_ ? &*card_ : nullptr; }

    // Replaces the service's own card view. Kept as a weak reference: a presenter that is
    // gone is simply not called.
    void SetPresenter(std::shared_ptr<AdCardPresenter> presenter);

    // Settings for tests and the desktop.
    void SetFill(AdFormat format, bool hasAdverts);                      // every placement
    void SetPlacementFill(AdFormat format, int placement, bool hasAdverts);
    void SetLoadFails(bool fails) { loadFails_ = fails; }
    void SetShowFails(bool fails) { showFails_ = fails; }
    // The close of a card is not reported (as when a service loses it across a pause).
    void SetLoseClose(bool lose) { loseClose_ = lose; }
    void SetCardSeconds(double seconds) { cardSeconds_ = seconds; }
    double CardSeconds() const { return cardSeconds_; }

    struct FormatSettings {
        bool production = false;
        bool testMode = false;
        bool parentalGate = false;
        bool landscape = false;
    };
    const FormatSettings& Settings(AdFormat format) const { return settings_[Index(format)]; }
    bool CloseAtEnd() const { return closeAtEnd_; }
    bool Initialised() const { return initialised_; }

private:
    static size_t Index(AdFormat format) { return format == AdFormat::Video ? 0 : 1; }
    void Queue(AdFormat format, int placement, AdEvent event);
    void EndCard(bool reportClose);
    void Say(const std::string& text) const;
    std::shared_ptr<AdCardPresenter> Presenter();

    struct Pending {
        AdFormat format;
        int placement;
        AdEvent event;
    };

    bool initialised_ = false;
    bool logging_ = false;
    std::string appName_;
    FormatSettings settings_[2];
    bool closeAtEnd_ = false;
    AdCloseButton closeButton_ = AdCloseButton::Plain;
    bool bumperPage_ = false;
    EventCallback callbacks_[2];
    bool fill_[2] = {true, true};
    std::map<std::pair<size_t, int>, bool> placementFill_;
    std::set<std::pair<size_t, int>> loaded_;
    bool loadFails_ = false;
    bool showFails_ = false;
    bool loseClose_ = false;
    double cardSeconds_ = 5.0;
    std::optional<AdCard> card_;
    bool cardEnded_ = false;
    std::vector<Pending> pending_;
    std::weak_ptr<AdCardPresenter> presenter_;
    std::shared_ptr<AdCardPresenter> ownPresenter_;   // the default card view, made on first use
    bool presenterSet_ = false;
    std::shared_ptr<LocalAdvertService*> self_ = std::make_shared<LocalAdvertService*>(this);
};

} // namespace engine::platform
