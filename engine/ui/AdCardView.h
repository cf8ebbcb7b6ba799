#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/LocalAdvertService.h"

namespace engine::ui {

// The advert stand-in's card as interface objects: a canvas over every other one, a backdrop
// that takes every pointer on the screen, the app name, and a close button. The objects
// survive scene loads and are destroyed when the card is hidden. Needs a current World;
// without one nothing is drawn.
class AdCardView final : public platform::AdCardPresenter {
public:
    static constexpr int kSortingOrder = 32000;
    // Object names, for finding the card on screen.
    static constexpr const char* kRootName = "AdvertCard";
    static constexpr const char* kCloseButtonName = "AdvertCloseButton";
    static constexpr const char* kAppNameName = "AdvertAppName";
    static constexpr Color kBackdropColor{0.09f, 0.11f, 0.22f, 1};
    static constexpr Color kCloseColor{0.95f, 0.95f, 0.95f, 1};

    // `close` runs when the close button is tapped.
    explicit AdCardView(std::function<void()> close) : close_(std::move(close)) {}
    ~AdCardView() override;

    void ShowCard(const platform::AdCard& card) override;
    void HideCard() override;

    // The card's root object while it is shown.
    GameObject* Root() const { return root_.get(); }

private:
    std::function<void()> close_;
    Ref<GameObject> root_;
};

} // namespace engine::ui
