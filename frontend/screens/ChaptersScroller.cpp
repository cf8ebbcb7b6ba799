/*
 * Moves a strip of cards so that the selected one is centred. Init lays out a fixed slot for each
 * card, kept in its `position`, and must run first. TargetFor then turns an index into destPosX,
 * for a jump, a scroll or the end of a drag, and Update eases the strip there unless a drag is on.
 * Update also redraws the cards from the distance of their slots to the centre, so a card's drawn
 * place and its slot differ.
 */
#include "frontend/screens/ChaptersScroller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kPitch = ChaptersScroller::ITEM_SIZE + ChaptersScroller::GAP;
}

void ChaptersScroller::Init() {
    const float w = static_cast<float>(engine::input::Screen::width());
    const float h = static_cast<float>(engine::input::Screen::height());
    // Width in units of a screen 1080 high: 1280 x 720 pixels give 1080 / 720 * 1280 = 1920. A
    // zero height falls back to 1920 instead of dividing by zero.
    screenWidth = h > 0 ? 1080.f / h * w : 1920.f;
    if (auto* go = CardChapter2.get()) go->SetActive(true);
    if (auto* go = CardChapter3.get()) go->SetActive(true);
    auto* strip = content.get();
    prevPosX = strip ? strip->localPosition().x : 0;
    selectedItem = 0;
    cards.clear();
    // The margin lets the first and last card reach the centre: at width 1920 it is 635, the slots
    // lie at 960, 1660 and 2360, and the strip is 3320 long.
    const float margin = (screenWidth - ITEM_SIZE) / 2;
    const engine::Ref<engine::GameObject> list[] = {CardChapter1, CardChapter2, CardChapter3};
    for (int k = 0; k < 3; ++k) {
        auto* go = list[k].get();
        if (!go) continue;
        auto* card = go->GetComponent<ChaptersCard>();
        if (card) card->Init(k);
        engine::Transform& t = go->transform();
        const engine::Vector3 p{margin + ITEM_SIZE / 2 + kPitch * static_cast<float>(k), -540, t.localPosition().z};
        t.SetLocalPosition(p);
        if (card) card->position = p;
        cards.emplace_back(&t);
    }
    if (strip) {
        if (auto* rt = strip->GetComponent<engine::ui::RectTransform>()) {
            const float n = 3;
            rt->SetSizeWithCurrentAnchors(0, 2 * margin + n * ITEM_SIZE + (n - 1) * GAP);
        }
    }
    GotoItem(0);
}

ChaptersCard* ChaptersScroller::CardAt(int index) const {
    if (index < 0 || index >= static_cast<int>(cards.size())) return nullptr;
    auto* t = cards[static_cast<size_t>(index)].get();
    return t ? t->GetComponent<ChaptersCard>() : nullptr;
}

bool ChaptersScroller::TargetFor(int index) {
    ChaptersCard* card = CardAt(index);
    if (!card) return false;
    selectedItem = index;
    destPosX = screenWidth / 2 - card->position.x;
    return true;
}

void ChaptersScroller::Update() {
    auto* strip = content.get();
    if (!strip) return;
    const float stripX = strip->localPosition().x;
    for (auto& ref : cards) {
        auto* t = ref.get();
        auto* card = t ? t->GetComponent<ChaptersCard>() : nullptr;
        if (!card) continue;
        const float d = card->position.x + stripX - screenWidth / 2;
        const float a = std::fabs(d);
        float s = 0.45f;
        if (a < screenWidth) {
            // The sine draws neighbours closer than their slots: at width 1920 a card 700 away is
            // drawn about 572 from the centre, at scale 0.70. Subtracting stripX turns the screen
            // place into one on the strip.
            const float x = screenWidth / 2 - stripX + std::sin(d / screenWidth * std::numbers::pi_v<float> / 2) * 0.55f * screenWidth;
            t->SetLocalPosition({x, card->position.y, card->position.z});
            s = 0.45f + 0.55f * (1 - 1.5f * a / screenWidth);
        } else {
            t->SetLocalPosition(card->position);
        }
        card->SetActive(a < ITEM_SIZE / 2);
        t->SetLocalScale({s, s, 1});
        if (auto* canvas = t->GetComponent<engine::ui::Canvas>()) canvas->sortingOrder = static_cast<int>(s * 10);
    }
    if (dragged) {
        dragDx = prevPosX - stripX;
        prevPosX = stripX;
        return;
    }
    engine::Vector3 p = strip->localPosition();
    if (std::fabs(p.x - destPosX) > 2) {
        // Covers a twelfth of the remaining way per frame at 60 frames per second; the clamp keeps
        // a frame longer than 0.2 s from overshooting.
        p.x += (destPosX - p.x) * std::clamp(engine::Time::deltaTime() * 5, 0.f, 1.f);
        strip->SetLocalPosition(p);
    } else if (p.x != destPosX) {
        // The last 2 units are closed in one step, so exact equality ends the easing and
        // onPosition is called once on arrival.
        p.x = destPosX;
        strip->SetLocalPosition(p);
        if (onPosition) onPosition(selectedItem);
    }
}

void ChaptersScroller::GotoItem(int index) {
    if (!TargetFor(index)) return;
    if (auto* strip = content.get()) {
        engine::Vector3 p = strip->localPosition();
        p.x = destPosX;
        strip->SetLocalPosition(p);
    }
}

void ChaptersScroller::ScrollToItem(int index) { TargetFor(index); }

void ChaptersScroller::SelectItemHandler(int index) {
    selectedItem = index;
    if (onSelectItem) onSelectItem(index);
}

void ChaptersScroller::StartDrag() {
    dragged = true;
    if (onDragStart) onDragStart(-1);
}

void ChaptersScroller::EndDrag() {
    dragged = false;
    auto* strip = content.get();
    const float stripX = strip ? strip->localPosition().x : 0;
    // A slot 1000 or more away is not considered; if none is nearer, the selection stays.
    float best = 1000;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        ChaptersCard* card = CardAt(i);
        if (!card) continue;
        const float d = std::fabs(card->position.x + stripX - screenWidth / 2);
        if (d < best) {
            best = d;
            selectedItem = i;
        }
    }
    const int last = static_cast<int>(cards.size()) - 1;
    // dragDx is positive when the strip moved left, which brings on the next card: 20 goes one
    // further, 10 stays with the nearest.
    if (dragDx > 15 && selectedItem < last) ++selectedItem;
    else if (dragDx < -15 && selectedItem > 0) --selectedItem;
    TargetFor(selectedItem);
}

void ChaptersScroller::Clear() {
    for (auto& ref : cards)
        if (auto* t = ref.get()) engine::GameObject::Destroy(&t->gameObject());
    cards.clear();
}
