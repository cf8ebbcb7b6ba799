/*
 * Builds the advert card from ordinary interface objects and takes it down again. ShowCard removes
 * any earlier card, then makes a persistent root canvas, a full-screen backdrop under it, the
 * labels and, if the card allows one, a close button. root_ is the one link kept to that tree;
 * HideCard, which the destructor also calls, destroys the card through it.
 */
#include "engine/ui/AdCardView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 position) {
    RectTransform& rt = RectTransform::Of(go);
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = size;
    rt.set_anchoredPosition(position);
    return rt;
}

Text& AddText(GameObject& parent, const char* name, std::string text, int size, Vector2 position, Color color) {
    GameObject* go = GameObject::Create(name, &parent);
    // The box height follows the font: size 48 gives 76.8 units.
    Place(*go, {0.5f, 0.5f}, {0.5f, 0.5f}, {1600, float(size) * 1.6f}, position);
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->richText = false;
    t->color = color;
    // Hit tests skip the label, so a press on the close button's "X" reaches the button's image
    // beneath it.
    t->raycastTarget = false;
    return *t;
}

} // namespace

AdCardView::~AdCardView() { HideCard(); }

void AdCardView::ShowCard(const platform::AdCard& card) {
    HideCard();
    if (!World::HasCurrent()) return;
    GameObject* root = GameObject::Create(kRootName);
    RectTransform::Of(*root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    GameObject::DontDestroyOnLoad(root);
    // Kept before the children are made, so HideCard can find the card even after the early return
    // below.
    root_ = root;

    // The backdrop covers the screen and takes every pointer, so nothing beneath reacts.
    GameObject* backdrop = GameObject::Create("AdvertBackdrop", root);
    Place(*backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->AddComponent<Image>()->color = kBackdropColor;

    const Color ink{1, 1, 1, 1};
    AddText(*backdrop, "AdvertLabel", card.testMode ? "Advert (test)" : "Advert", 48, {0, 380}, ink);
    AddText(*backdrop, kAppNameName, card.appName, 110, {0, 40}, ink);
    const char* kind = card.format == platform::AdFormat::Video ? "Video advert" : "Picture advert";
    AddText(*backdrop, "AdvertKind", kind, 40, {0, -140}, Color{0.75f, 0.78f, 0.9f, 1});

    // A video without a close button still ends by itself; every other card can be closed.
    if (card.closeButton == platform::AdCloseButton::None) return;
    GameObject* close = GameObject::Create(kCloseButtonName, backdrop);
    Place(*close, {1, 1}, {1, 1}, {140, 140}, {-110, -110});
    auto* image = close->AddComponent<Image>();
    image->color = kCloseColor;
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = image;
    // The listener holds its own copy of the callback and does not reach back into this view.
    std::function<void()> onClose = close_;
    button->onClick.AddListener([onClose] {
        if (onClose) onClose();
    });
    Text& cross = AddText(*close, "AdvertCloseLabel", "X", 80, {0, 0}, kBackdropColor);
    // AddText made a box 1600 units wide; this cuts it down to the button's size.
    RectTransform::Of(cross.gameObject()).sizeDelta = {140, 140};
    if (card.closeButton == platform::AdCloseButton::WithWarning)
        AddText(*backdrop, "AdvertCloseWarning", "Closing now ends the advert early", 32, {0, -420},
                Color{0.75f, 0.78f, 0.9f, 1});
}

void AdCardView::HideCard() {
    // Without a World its objects are gone already (this may run as the process ends).
    if (!World::HasCurrent()) {
        root_.reset();
        return;
    }
    GameObject* root = root_.get();
    // Cleared before the card is switched off, so a nested HideCard call finds nothing left to do.
    root_.reset();
    if (!root) return;
    // An inactive root is left out of drawing and pointer hits at once, whenever the destruction
    // itself takes place.
    root->SetActive(false);
    GameObject::Destroy(root);
}

} // namespace engine::ui
