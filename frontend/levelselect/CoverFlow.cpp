/*
 * Lays a hero's levels out as a row of covers and scrolls it with drags. Start builds the covers,
 * picks the starting one and then allows pictures to load. From then on currentX is the one scroll
 * position: drags, coasting and the glide after a tap on a locked cover write it, and
 * UpdatelevelCoverstate clamps it and derives the active cover, positions and scales from it.
 * Cover i is centred when currentX is i * coverWidth, so the order of levelCovers is the layout.
 */
#include "frontend/levelselect/CoverFlow.h"

#include <cmath>

#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/CoverBonus.h"
#include "frontend/widgets/CommonButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"

using engine::input::Input;
using engine::input::TouchPhase;

void CoverFlow::Start() {
    if (auto* sound = SoundManager::instance()) sound->PlayBackgroundInterfaceLoop(false);
    const GameCharacter hero = GameManager::userSelectedCharacter;
    _levelDataCollection = &DataManager::LDC();
    _characterLevelsCompleted = _levelDataCollection->areCharacterLevelsComplete(hero, 0);
    _characterAmuletsCollected = _levelDataCollection->areCharacterAmuletsCollected(hero, 0);
    _hasUnlockedBonus = _levelDataCollection->hasUnlockedBonus(hero, 0);
    const auto levels = GameManager::GetCharacterLevels(hero);
    _characterLevels.assign(levels.begin(), levels.end());
    if (auto* panel = bonusInfoPanel.get()) panel->SetActive(false);
    currentX = 0;
    // Covers must exist before they are placed or searched. The first placement runs while
    // _picturesLive is still false, so it loads no pictures.
    SetUpCovers();
    UpdatelevelCoverstate();
    SetInitialPosition();
    // Pictures wait for the starting position, which may be far along the row.
    _picturesLive = true;
    ShowCoversInView();
    selectDisabled = false;
    SetAllSelectable(true);
}

void CoverFlow::SetUpCovers() {
    if (!coverTemplate) {
        engine::Log::Error("CoverFlow on " + name() + ": no cover template");
        return;
    }
    // chain tells whether the next cover opens: after a level with a saved record, or after any
    // level when UnlockAllLevels is set. With records for levels 0 and 1 out of four, covers 0 to
    // 2 open and cover 3 stays locked.
    bool chain = false;
    int amulets = 0;
    for (size_t i = 0; i < _characterLevels.size(); ++i) {
        engine::GameObject* go = engine::scene::Instantiate(*coverTemplate, &transform());
        Cover* cover = go ? go->GetComponent<Cover>() : nullptr;
        if (!cover) {
            engine::Log::Error("CoverFlow on " + name() + ": the cover template has no Cover");
            if (go) engine::GameObject::DestroyImmediate(go);
            return;
        }
        const GameLevel& level = _characterLevels[i];
        cover->gameLevel = level;
        cover->SettingsPane = SettingsPane;
        // A locked cover is reset too, so it shows its picture greyed and no start button.
        cover->reset(i == 0 || chain);
        // One listener is stored for each regular cover, in row order, so OnDisable can pair them
        // by index.
        _selectedListeners.push_back(cover->OnSelected.Add(this, &CoverFlow::handleLevelSelected));
        chain = UnlockAllLevels;
        if (auto record = _levelDataCollection->FindLevelData(level.ID)) {
            cover->setup(*record);
            cover->updateState();
            chain = true;
            // Counts levels, not amulets: several flags on one record add 1.
            if (HasAnyAmulet(*record)) ++amulets;
        }
        cover->updateState();
        levelCovers.emplace_back(cover);
    }
    const GameLevel* bonus = GameManager::GetCharacterBonusLevel(GameManager::userSelectedCharacter);
    if (bonus && coverBonusTemplate) {
        engine::GameObject* go = engine::scene::Instantiate(*coverBonusTemplate, &transform());
        if (auto* cover = go ? go->GetComponent<CoverBonus>() : nullptr) {
            cover->gameLevel = *bonus;
            cover->bonusInfoPanel = bonusInfoPanel;
            cover->SettingsPane = SettingsPane;
            if (_hasUnlockedBonus) {
                cover->init(GameManager::userSelectedCharacter, 1);
                cover->reset(true);
                if (auto record = _levelDataCollection->FindLevelData(bonus->ID)) cover->setup(*record);
            } else {
                // With 3 amulet levels out of 12 the progress is 0.25, which puts the bar's fill
                // at x -522.5; an empty list gives 0 instead of a division by zero.
                const float n = static_cast<float>(_characterLevels.size());
                cover->init(GameManager::userSelectedCharacter, n > 0 ? static_cast<float>(amulets) / n : 0.f);
            }
            levelCovers.emplace_back(cover);
        }
    }
    maxLength = coverWidth * static_cast<float>(levelCovers.size() > 0 ? levelCovers.size() - 1 : 0);
}

// The cases go by priority: a bonus newly earned through amulets plays its unlock, then finished
// levels announce the bonus once, then the last played level is shown, and otherwise the first
// level not yet played. If the chosen case finds no cover, currentX stays as it was.
void CoverFlow::SetInitialPosition() {
    const GameCharacter hero = GameManager::userSelectedCharacter;
    Cover* bonus = nullptr;
    for (auto& ref : levelCovers)
        if (auto* c = dynamic_cast<CoverBonus*>(ref.get())) bonus = c;
    if (_characterAmuletsCollected && !_hasUnlockedBonus) {
        DataManager::saveUnlockedChapterBonus(hero, 0);
        if (auto* b = static_cast<CoverBonus*>(bonus)) {
            jumpToLevelCover(b);
            b->PlayBonusUnlock();
        }
    } else if (_characterLevelsCompleted && !_levelDataCollection->hasAdvertisedBonusLevel(hero)) {
        jumpToLevelCover(bonus);
        _levelDataCollection->setAdvertisedBonusLevel(hero);
        DataManager::saveLevelDataCollection();
        if (auto* panel = bonusInfoPanel.get()) panel->SetActive(true);
        // Saved before it is overwritten; CloseBonusInfo puts it back.
        storedScreen = GameManager::CurrentActiveScreen;
        GameManager::CurrentActiveScreen = "Bonus_How_To";
        GameManager::TrackEvent("app_screen", "Screen", "Bonus_How_To");
    } else if (_characterLevelsCompleted) {
        const GameLevel* last = DataManager::getLastLevelPlayed(hero);
        if (!last && !_characterLevels.empty()) last = &_characterLevels.front();
        if (last) jumpToLevelCover(getLevelCover(*last));
    } else {
        for (auto& ref : levelCovers) {
            Cover* c = ref.get();
            if (c && c->gameLevel && !_levelDataCollection->hasPlayedLevel(*c->gameLevel)) {
                jumpToLevelCover(c);
                break;
            }
        }
    }
}

void CoverFlow::Update() {
    if (levelCovers.empty()) return;
    auto* pane = SettingsPane.get();
    if (!pane || !pane->activeInHierarchy()) {
        const bool touching = Input::touchCount() > 0;
        const engine::input::Touch touch = touching ? Input::GetTouch(0) : engine::input::Touch{};
        const float now = engine::Time::time();
        if (touching && touch.phase == TouchPhase::Began) {
            _touchStart = touch.position;
            _lastTouchChange = now;
        }
        const float touchDt = now - _lastTouchChange;
        // touchDt is the divisor below, so a move at the same instant as the last touch change is
        // left to the other branch.
        if (touching && touch.phase == TouchPhase::Moved && touchDt != 0) {
            _lastTouchChange = now;
            // Scales the finger's step by the frame's share of the time since the last change. A
            // step of -60 over one frame gives a speed of 10 and adds 0.3 to currentX, so dragging
            // left moves forward along the row.
            const float speed = (engine::Time::deltaTime() / touchDt) * touch.deltaPosition.x / -6;
            directionSpeed = speed;
            currentX += speed * 0.03f;
            startTouchTimer = true;
            const float dx = touch.position.x - _touchStart.x, dy = touch.position.y - _touchStart.y;
            // More than 48 units from where the touch began it counts as a drag, and the covers'
            // colliders go off so that it doesn't start a level; they return once no finger is
            // down.
            if (!selectDisabled && std::sqrt(dx * dx + dy * dy) > 48) {
                selectDisabled = true;
                SetAllSelectable(false);
            }
        } else {
            // Coasting, which also runs while a finger rests: each frame the speed loses 8
            // percent, so 10 becomes 9.2 and currentX gains 0.736.
            directionSpeed += (0 - directionSpeed) * 0.08f;
            currentX += directionSpeed * 0.08f;
            if (startTouchTimer && !touchTimerRunning) {
                startTouchTimer = false;
                StartCoroutine(TouchTimer());
            }
            if (touchTimerRunning) startTouchTimer = false;
        }
        if (!touching && selectDisabled) {
            selectDisabled = false;
            SetAllSelectable(true);
        }
        UpdatelevelCoverstate();
    }
    if (Input::GetBackKeyDown()) {
        if (pane && pane->activeInHierarchy()) {
            if (auto* button = SettingsButton.get()) button->onDefault();
            pane->SetActive(false);
        } else {
            engine::scene::SceneManager::LoadScene("CharacterSelect");
        }
    }
}

engine::Coroutine CoverFlow::TouchTimer() {
    touchTimerRunning = true;
    co_await engine::WaitForSeconds(0.5);
    touchTimerRunning = false;
}

void CoverFlow::UpdatelevelCoverstate() {
    currentX = std::clamp(currentX, 0.f, maxLength);

    activeCover = static_cast<int>(std::nearbyint(currentX / coverWidth));  // halves to the even neighbour
    for (size_t i = 0; i < levelCovers.size(); ++i) {
        Cover* cover = levelCovers[i].get();
        if (!cover) continue;
        const float offset = coverWidth * static_cast<float>(i) - currentX;
        const float z = CalcPosZ(offset);
        cover->setActiveState(static_cast<int>(i) == activeCover);
        cover->transform().SetPosition({offset, 0, 2 * z});
        const float s = 0.7f - z;
        cover->transform().SetLocalScale({s, s, s});
    }
    if (_picturesLive) ShowCoversInView();
}

void CoverFlow::ShowCoversInView() {
    // A cover is in view while some of its slot is: the camera's half width and one slot more,
    // so the next cover's picture is ready as it slides in.
    const engine::render::Camera* camera = engine::render::Camera::main();
    // With a half width of 9.6 and a coverWidth of 5, reach is 14.6: covers 10 away load their
    // picture, covers 15 away don't.
    const float reach = (camera ? camera->WorldBounds().width / 2 : 9.6f) + coverWidth;
    const float x = std::clamp(currentX, 0.f, maxLength);
    for (size_t i = 0; i < levelCovers.size(); ++i)
        if (Cover* cover = levelCovers[i].get(); cover && std::fabs(coverWidth * static_cast<float>(i) - x) < reach)
            cover->ShowPicture();
}

float CoverFlow::CalcPosZ(float x) const {
    // The factor runs from -1 at the centre through 0 at a quarter of centerArea to 3 at the edge.
    // The centred cover therefore gets z = -offsetZ and a scale of 0.7 + offsetZ; outside the area
    // the scale is 0.7.
    if (x >= -centerArea && x < centerArea) return offsetZ * (4 * std::fabs(x) / centerArea - 1);
    return 0;
}

float CoverFlow::CalcPosX(float x) const {
    if (x >= 1) return std::sqrt(4 * x - 1);
    if (x <= -1) return -std::sqrt(-4 * x - 1);
    return x;
}

void CoverFlow::SetAllSelectable(bool selectable) {
    for (auto& ref : levelCovers)
        if (auto* c = ref.get()) c->setSelectableState(selectable);
}

int CoverFlow::IndexOf(const Cover* cover) const {
    for (size_t i = 0; i < levelCovers.size(); ++i)
        if (cover && levelCovers[i].get() == cover) return static_cast<int>(i);
    return -1;
}

// A tap on a locked cover glides to the last cover of the unbroken open run from the start: with
// covers 0 to 2 open, the target is 2 * coverWidth. Otherwise the target is the current position.
void CoverFlow::handleLevelSelected(Cover* cover) {
    float target = currentX;
    if (cover && cover->locked) {
        size_t last = 0;
        while (last + 1 < levelCovers.size() && levelCovers[last + 1] && !levelCovers[last + 1]->locked) ++last;
        target = coverWidth * static_cast<float>(last);
    }
    // The flow may be gone before the tween ends, so both functions look it up again through this
    // reference. They touch only currentX; Update moves the covers.
    engine::Ref<CoverFlow> self(this);
    engine::tween::Tweens::To([self] { auto* f = self.get(); return f ? f->currentX : 0.f; },
                              [self](float x) { if (auto* f = self.get()) f->currentX = x; }, target, 0.5f);
}

void CoverFlow::CloseBonusInfo() {
    GameManager::CurrentActiveScreen = storedScreen;
    if (auto* panel = bonusInfoPanel.get()) panel->SetActive(false);
}

Cover* CoverFlow::getLevelCover(const GameLevel& level) const {
    for (auto& ref : levelCovers)
        if (auto* c = ref.get(); c && c->gameLevel && c->gameLevel->ID == level.ID) return c;
    return nullptr;
}

// Only sets the scroll position; the covers move at the next UpdatelevelCoverstate. A null or
// unknown cover has index -1 and changes nothing.
void CoverFlow::jumpToLevelCover(Cover* cover) {
    const int index = IndexOf(cover);
    if (index >= 0) currentX = coverWidth * static_cast<float>(index);
}

void CoverFlow::OnDisable() {
    // Covers and listeners share indices, and the shorter listener list ends the loop before the
    // bonus cover.
    for (size_t i = 0; i < levelCovers.size() && i < _selectedListeners.size(); ++i)
        if (auto* c = levelCovers[i].get()) c->OnSelected.Remove(_selectedListeners[i]);
}
