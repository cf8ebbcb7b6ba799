/*
 * Describes the cross-promotion components to the engine's reflection, tying string names to C++
 * types, fields and methods. Each chain names a type, gives engine::Behaviour as its base, then
 * adds the members that can be reached by name. The strings are separate from the C++ identifiers,
 * so renaming a class or member leaves its registered name as it was until the literal is changed
 * too.
 */
#include "crosspromotion/CrossPromotionRegister.h"

#include "crosspromotion/CrossPromoTracking.h"
#include "crosspromotion/CrossPromotionalButton.h"
#include "crosspromotion/CrossPromotionalParentsGate.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "crosspromotion/CrossPromotionalToolTest.h"
#include "crosspromotion/CrossPromotionalWebViewManager.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace Orvex::CrossPromotion {

void Register() {
    using engine::reflect::Type;
    // Each enumerator is paired with its text by hand, so one added to the enum later has no name
    // here until it gets its own pair.
    engine::reflect::EnumNames::Register<PromotionalToolPlatform>(
        {{"iOS", PromotionalToolPlatform::iOS}, {"Google", PromotionalToolPlatform::Google},
         {"Amazon", PromotionalToolPlatform::Amazon}});
    Type<CrossPromotionalToolManager>("Orvex::CrossPromotion::CrossPromotionalToolManager")
        .Base<engine::Behaviour>()
        .Field("BaseServerURL", &CrossPromotionalToolManager::BaseServerURL)
        .Field("OverrideBundleID", &CrossPromotionalToolManager::OverrideBundleID)
        .Method("WebViewClosed", &CrossPromotionalToolManager::WebViewClosed)
        .Method("ShowParentsGate", &CrossPromotionalToolManager::ShowParentsGate)
        .Method("CompletedParentsGate", &CrossPromotionalToolManager::CompletedParentsGate)
        .Method("CloseParentsGate", &CrossPromotionalToolManager::CloseParentsGate);
    Type<CrossPromotionalWebViewManager>("Orvex::CrossPromotion::CrossPromotionalWebViewManager")
        .Base<engine::Behaviour>()
        .Method("InternalClose", &CrossPromotionalWebViewManager::InternalClose);
    // Only the type and its base are registered, so it can be named but exposes no members of its
    // own.
    Type<CrossPromotionalWebView>("Orvex::CrossPromotion::CrossPromotionalWebView").Base<engine::Behaviour>();
    Type<CrossPromotionalParentsGate>("Orvex::CrossPromotion::CrossPromotionalParentsGate")
        .Base<engine::Behaviour>()
        .Method("EnableInputs", &CrossPromotionalParentsGate::EnableInputs)
        .Method("HandleClosePressed", &CrossPromotionalParentsGate::HandleClosePressed)
        .Method("HandleTextInputCompleted", &CrossPromotionalParentsGate::HandleTextInputCompleted)
        .Method("Close", &CrossPromotionalParentsGate::Close)
        .Method("SetText", &CrossPromotionalParentsGate::SetText);
    // LoadingItem is the one field exposed here; the button, text and icon references are looked
    // up in Awake instead.
    Type<CrossPromotionalButton>("Orvex::CrossPromotion::CrossPromotionalButton")
        .Base<engine::Behaviour>()
        .Field("LoadingItem", &CrossPromotionalButton::LoadingItem)
        .Method("HandleButtonClicked", &CrossPromotionalButton::HandleButtonClicked)
        .Method("HandleWebviewOpened", &CrossPromotionalButton::HandleWebviewOpened)
        .Method("HandleOnComplete", &CrossPromotionalButton::HandleOnComplete);
    // This class lives in the global namespace, so its registered name has no
    // Orvex::CrossPromotion prefix.
    Type<CrossPromoTracking>("CrossPromoTracking")
        .Base<engine::Behaviour>()
        .Method("HandlePromoOpen", &CrossPromoTracking::HandlePromoOpen)
        .Method("HandlePromoClose", &CrossPromoTracking::HandlePromoClose);
    Type<CrossPromotionalToolTest>("CrossPromotionalToolTest")
        .Base<engine::Behaviour>()
        .Field("Button", &CrossPromotionalToolTest::Button)
        .Field("OpenParentsGateButton", &CrossPromotionalToolTest::OpenParentsGateButton);
}

} // namespace Orvex::CrossPromotion
