/*
 * Describes the monetisation components to the type registry, so that their listed fields and
 * methods can be reached by name. Each statement handles one class: its full name, its base, then
 * the members it exposes. The name strings are separate from the C++ identifiers, so renaming a
 * member in code leaves its registered name as it was.
 */
#include "monetisation/MonetisationRegister.h"

#include "engine/reflect/Type.h"
#include "engine/ui/Text.h"
#include "monetisation/AdvertController.h"
#include "monetisation/MM_ChildSafeAdController.h"
#include "monetisation/MonetisationAdController.h"
#include "monetisation/MonetisationGenericPopup.h"
#include "monetisation/MonetisationManager.h"
#include "monetisation/MonetisationPopup.h"

namespace Orvex::MonetisationManager {

void Register() {
    using engine::reflect::Type;
    // Inside this namespace the bare name means the class, not the namespace of the same name,
    // which is why the registered string repeats it.
    Type<MonetisationManager>("Orvex::MonetisationManager::MonetisationManager")
        .Base<engine::Behaviour>()
        .Field("EnableDebugLogs", &MonetisationManager::EnableDebugLogs)
        .Field("AdController", &MonetisationManager::AdController)
        .Field("MonetisationPopup", &MonetisationManager::MonetisationPopup)
        .Field("DebugTestGroupLabel", &MonetisationManager::DebugTestGroupLabel)
        .Field("UseDebugURLS", &MonetisationManager::UseDebugURLS)
        .Field("AppID", &MonetisationManager::AppID)
        .Field("DebugDatabaseURL", &MonetisationManager::DebugDatabaseURL)
        .Field("LiveDatabaseURL", &MonetisationManager::LiveDatabaseURL)
        .Field("DebugGroupURL", &MonetisationManager::DebugGroupURL)
        .Field("LiveGroupURL", &MonetisationManager::LiveGroupURL)
        .Method("ManuallyCompletedInit", &MonetisationManager::ManuallyCompletedInit);
    Type<MonetisationAdController>("Orvex::MonetisationManager::MonetisationAdController")
        .Base<engine::Behaviour>();
    // Names MonetisationAdController as its base, not Behaviour directly, so the registered chain
    // has the same two steps as the statements here.
    Type<MM_ChildSafeAdController>("Orvex::MonetisationManager::MM_ChildSafeAdController")
        .Base<MonetisationAdController>()
        .Field("AppTitle", &MM_ChildSafeAdController::AppTitle)
        .Method("WaitForRewardedAdToFinish", &MM_ChildSafeAdController::WaitForRewardedAdToFinish)
        .Method("WaitForInterstitialAdToFinish", &MM_ChildSafeAdController::WaitForInterstitialAdToFinish);
    // Only the panel reference is exposed; ShowErrorPopup is left out and has to be called from
    // C++.
    Type<MonetisationPopup>("Orvex::MonetisationManager::MonetisationPopup")
        .Base<engine::Behaviour>()
        .Field("ErrorPopup", &MonetisationPopup::ErrorPopup);
    // Show is not in this list; MonetisationPopup calls it directly with the closed callback.
    Type<MonetisationGenericPopup>("Orvex::MonetisationManager::MonetisationGenericPopup")
        .Base<engine::Behaviour>()
        .Method("Close", &MonetisationGenericPopup::Close)
        .Method("Hide", &MonetisationGenericPopup::Hide)
        .Method("SetHeadingText", &MonetisationGenericPopup::SetHeadingText)
        .Method("SetText", &MonetisationGenericPopup::SetText);
    // Based directly on Behaviour, so the registry does not list this class under
    // MonetisationAdController.
    Type<AdvertController>("Orvex::MonetisationManager::AdvertController")
        .Base<engine::Behaviour>()
        .Field("VIDEO_ID", &AdvertController::VIDEO_ID)
        .Field("INTER_ID", &AdvertController::INTER_ID)
        .Field("INTER_LARGE_ID", &AdvertController::INTER_LARGE_ID)
        .Field("AppTitle", &AdvertController::AppTitle)
        .Method("Init", &AdvertController::Init)
        .Method("Show", &AdvertController::Show)
        .Method("PlayVideo", &AdvertController::PlayVideo)
        .Method("PlayInterstitial", &AdvertController::PlayInterstitial)
        .Method("OnAdEnd", &AdvertController::OnAdEnd);
}

} // namespace Orvex::MonetisationManager
