/*
 * Imitates an advert service locally: switches decide whether loads and shows succeed, and a card
 * with a countdown stands for the advert. Load marks a format and placement as ready, Play uses up
 * that mark and shows the card, and Tick or Close ends it. Results are queued in pending_ and
 * reach the format's callback only in Tick, so callbacks need regular Ticks and do not run inside
 * Load or Play.
 */
#include "engine/platform/LocalAdvertService.h"

#include "engine/core/Log.h"
#include "engine/ui/AdCardView.h"

namespace engine::platform {
namespace {

const char* FormatName(AdFormat format) { return format == AdFormat::Video ? "video" : "interstitial"; }

} // namespace

LocalAdvertService::~LocalAdvertService() {
    *self_ = nullptr;
    if (card_)
        if (auto presenter = presenter_.lock()) presenter->HideCard();
}

// The given presenter is held only weakly, so the caller must keep it alive. Passing null also
// counts as set: no card view is built, while the card's countdown and events go on.
void LocalAdvertService::SetPresenter(std::shared_ptr<AdCardPresenter> presenter) {
    if (card_ && ownPresenter_) ownPresenter_->HideCard();
    ownPresenter_.reset();
    presenter_ = presenter;
    presenterSet_ = true;
}

std::shared_ptr<AdCardPresenter> LocalAdvertService::Presenter() {
    if (!presenterSet_ && !ownPresenter_) {
        // The card's close button may outlive the service (the objects go at the frame's end).
        std::weak_ptr<LocalAdvertService*> self = self_;
        // Two checks are needed: the weak pointer fails once the service's memory is gone, and the
        // pointer inside is null from the start of its destructor.
        ownPresenter_ = std::make_shared<ui::AdCardView>([self] {
            if (auto alive = self.lock(); alive && *alive) (*alive)->Close();
        });
        presenter_ = ownPresenter_;
    }
    return presenter_.lock();
}

void LocalAdvertService::Initialise(bool logging) {
    initialised_ = true;
    logging_ = logging;
    Say("initialised (local stand-in)");
}

void LocalAdvertService::SetBumperAppName(const std::string& appName) { appName_ = appName; }
void LocalAdvertService::SetProductionConfiguration(AdFormat format) { settings_[Index(format)].production = true; }
void LocalAdvertService::SetTestMode(AdFormat format, bool on) { settings_[Index(format)].testMode = on; }
void LocalAdvertService::SetParentalGate(AdFormat format, bool on) { settings_[Index(format)].parentalGate = on; }
void LocalAdvertService::SetLandscape(AdFormat format) { settings_[Index(format)].landscape = true; }
void LocalAdvertService::SetCloseAtEnd(bool on) { closeAtEnd_ = on; }
void LocalAdvertService::SetCloseButton(AdCloseButton button) { closeButton_ = button; }
void LocalAdvertService::SetBumperPage(bool on) { bumperPage_ = on; }

void LocalAdvertService::SetEventCallback(AdFormat format, EventCallback callback) {
    callbacks_[Index(format)] = std::move(callback);
}

// Overrides the placements as well: after SetPlacementFill(Video, 3, true), SetFill(Video, false)
// leaves placement 3 empty too. Adverts already loaded stay loaded.
void LocalAdvertService::SetFill(AdFormat format, bool hasAdverts) {
    fill_[Index(format)] = hasAdverts;
    for (auto it = placementFill_.begin(); it != placementFill_.end();) {
        it = it->first.first == Index(format) ? placementFill_.erase(it) : std::next(it);
    }
}

void LocalAdvertService::SetPlacementFill(AdFormat format, int placement, bool hasAdverts) {
    placementFill_[{Index(format), placement}] = hasAdverts;
}

void LocalAdvertService::Load(AdFormat format, int placement) {
    const auto key = std::make_pair(Index(format), placement);
    if (loadFails_) {
        Queue(format, placement, AdEvent::FailedToLoad);
        return;
    }
    if (loaded_.count(key)) {
        Queue(format, placement, AdEvent::AlreadyLoaded);
        return;
    }
    auto fill = placementFill_.find(key);
    // The placement's own setting wins; the format's applies only where there is none.
    bool has = fill != placementFill_.end() ? fill->second : fill_[Index(format)];
    if (!has) {
        Queue(format, placement, AdEvent::Empty);
        return;
    }
    loaded_.insert(key);
    Queue(format, placement, AdEvent::Loaded);
}

bool LocalAdvertService::HasAdAvailable(AdFormat format, int placement) const {
    return loaded_.count({Index(format), placement}) > 0;
}

void LocalAdvertService::Play(AdFormat format, int placement) {
    const auto key = std::make_pair(Index(format), placement);
    // Only one card can be up at a time. A refused Play leaves the loaded mark in place, so it can
    // be tried again without a new Load.
    if (card_ || showFails_ || !loaded_.count(key)) {
        Queue(format, placement, AdEvent::FailedToShow);
        return;
    }
    // One load pays for one show.
    loaded_.erase(key);
    AdCard card;
    card.format = format;
    card.placement = placement;
    card.testMode = settings_[Index(format)].testMode;
    card.parentalGate = settings_[Index(format)].parentalGate;
    // The close button setting and the bumper page apply to video only; an interstitial gets the
    // plain button.
    card.closeButton = format == AdFormat::Video ? closeButton_ : AdCloseButton::Plain;
    card.bumperPage = format == AdFormat::Video && bumperPage_;
    card.appName = appName_;
    card.secondsLeft = cardSeconds_;
    card_ = card;
    cardEnded_ = false;
    Say(std::string("showing ") + FormatName(format) + " card for placement " + std::to_string(placement));
    if (auto presenter = Presenter()) presenter->ShowCard(*card_);
    Queue(format, placement, AdEvent::Shown);
}

// With loseClose_ set the card goes away but no Closed event follows.
void LocalAdvertService::Close() {
    if (card_) EndCard(!loseClose_);
}

void LocalAdvertService::Click() {
    if (card_) Queue(card_->format, card_->placement, AdEvent::Clicked);
}

// Needs a card to be up. The card is copied and reset before HideCard, so a Close made from within
// that call finds nothing to end. It uses presenter_ directly, which avoids building a view just
// to hide it.
void LocalAdvertService::EndCard(bool reportClose) {
    AdCard card = *card_;
    card_.reset();
    if (auto presenter = presenter_.lock()) presenter->HideCard();
    if (reportClose) Queue(card.format, card.placement, AdEvent::Closed);
}

void LocalAdvertService::Tick(double realSeconds) {
    // cardEnded_ makes Ended come once, although a video card may stay up until it is closed. With
    // 0.5 s left and a step of 0.6 s, the rest is set to 0 and Ended is queued.
    if (card_ && !cardEnded_) {
        card_->secondsLeft -= realSeconds;
        if (card_->secondsLeft <= 0.0) {
            card_->secondsLeft = 0.0;
            cardEnded_ = true;
            Queue(card_->format, card_->placement, AdEvent::Ended);
            // A video card with no close button that stayed up would never go.
            const bool closes = card_->format == AdFormat::Interstitial || closeAtEnd_ ||
                                card_->closeButton == AdCloseButton::None;
            if (closes) EndCard(!loseClose_);
        }
    }
    // Events raised by the callbacks themselves wait for the next Tick.
    std::vector<Pending> batch;
    // Swapped after the countdown, so an Ended and Closed raised above are delivered in this same
    // Tick, in that order.
    batch.swap(pending_);
    for (const Pending& p : batch) {
        EventCallback callback = callbacks_[Index(p.format)];   // a callback may replace itself
        if (callback) callback(p.placement, p.event);
    }
}

// The log line is written now, the callback runs later, so the log can run ahead of what the game
// has been told.
void LocalAdvertService::Queue(AdFormat format, int placement, AdEvent event) {
    Say(std::string(FormatName(format)) + " placement " + std::to_string(placement) + ": " + AdEventName(event));
    pending_.push_back(Pending{format, placement, event});
}

void LocalAdvertService::Say(const std::string& text) const {
    if (logging_) Log::Info("[Adverts] " + text);
}

} // namespace engine::platform
