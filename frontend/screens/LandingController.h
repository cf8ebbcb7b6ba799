#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SettingsButton;

// The landing screen: the first-start advert trigger, once per installation, and the back
// key (quit; or close the open gate, else the open settings pane).
class LandingController final : public engine::Behaviour {
public:
    static constexpr const char* ADS_POPUP_KEY = "AdsPopupDisplayed";

    engine::Ref<engine::GameObject> SettingsPane;
    engine::Ref<engine::GameObject> ParentalGate;
    engine::Ref<::SettingsButton> SettingsButton;
    engine::Ref<engine::GameObject> AdsPopUp;

    void Start() override;
    void Update() override;
    void CloseAdsPopUp();
};
