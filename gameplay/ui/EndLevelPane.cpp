/*
 * Drives the pane shown when a level ends. Awake puts it into its hidden state through reset;
 * renderPane then fills in the scores, resets again, moves the pane into view and builds one tween
 * sequence that shows the result and counts up the score. The sequence reports back through
 * `tweening` and `animatedCount`, and its callbacks hold a Ref to the pane, so they do nothing
 * once it is gone. Analytics events are sent as soon as the sequence is built, not when it ends.
 */
#include "gameplay/ui/EndLevelPane.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/level/GameplayBridge.h"

namespace Assets::scripts::ui {

namespace {
// An unset or destroyed reference is skipped, so a scene may leave out parts of the pane.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
void Write(const engine::Ref<engine::ui::Text>& text, int value) {
    if (engine::ui::Text* t = text.get()) t->text = std::to_string(value);
}
} // namespace

void EndLevelPane::Awake() {
    _countText = score;
    Show(DefaultContent, true);
    Show(BonusContent, false);
    reset();
}

void EndLevelPane::OnDestroy() {
    if (mySequence) mySequence->Kill(false);
}

// Brings the pane back to its hidden starting state. It does not stop a running sequence, so
// renderPane kills that first.
void EndLevelPane::reset() {
    const GameCharacter hero = GameManager::userSelectedCharacter;
    // Only the selected hero's amulet icon is active; the other two are switched off.
    if (auto* i = bonusItem1.get()) i->gameObject().SetActive(hero == GameCharacter::GRAPPO);
    if (auto* i = bonusItem2.get()) i->gameObject().SetActive(hero == GameCharacter::SWIFTAIL);
    if (auto* i = bonusItem3.get()) i->gameObject().SetActive(hero == GameCharacter::SKYWYN);
    // The objects ending in 2 go with the value 1 and those ending in 3 with the value 2. At most
    // one of the six is on, and for other values none is.
    const int chapter = GameManager::SELECTED_CHAPTER;
    Show(BonusCharactersSwiftail2, chapter == 1 && hero == GameCharacter::SWIFTAIL);
    Show(BonusCharactersGrappo2, chapter == 1 && hero == GameCharacter::GRAPPO);
    Show(BonusCharactersSkywyn2, chapter == 1 && hero == GameCharacter::SKYWYN);
    Show(BonusCharactersSwiftail3, chapter == 2 && hero == GameCharacter::SWIFTAIL);
    Show(BonusCharactersGrappo3, chapter == 2 && hero == GameCharacter::GRAPPO);
    Show(BonusCharactersSkywyn3, chapter == 2 && hero == GameCharacter::SKYWYN);
    transform().SetLocalPosition(hiddenPos);
    // Stars start at scale zero, which hides them until renderPane's sequence scales up the earned
    // ones.
    for (auto& star : stars)
        if (engine::GameObject* s = star.get()) s->transform().SetLocalScale({0, 0, 0});
    for (auto* item : {bonusItem1.get(), bonusItem2.get(), bonusItem3.get()})
        if (item) item->color = semiTransparent;
    animatedCount = 0;
    Show(Cover, false);
}

void EndLevelPane::tweenUpdate() {
    if (engine::ui::Text* t = _countText.get()) t->text = std::to_string(animatedCount);
}

void EndLevelPane::showCover() { Show(Cover, true); }

void EndLevelPane::renderPane(LevelData _levelData, GameLevel level) {
    using namespace engine::tween;
    Show(DefaultContent, !level.isBonus);
    Show(BonusContent, level.isBonus);
    Write(scoreHigh, _levelData.LevelScore);
    Write(scoreBonusHigh, _levelData.LevelScore);
    Show(pausePanel, false);
    Show(pauseButton, false);
    engine::Time::SetTimeScale(1);
    // Must come before reset: a sequence still running would go on writing `animatedCount` after
    // it is set to 0.
    if (tweening && mySequence) mySequence->Kill(false);
    reset();
    // Has to follow reset, which moves the pane to hiddenPos.
    transform().SetLocalPosition(visiblePos);
    tweening = true;
    mySequence = Tweens::Sequence();
    if (level.isBonus) {
        _countText = scoreBonus;
    } else {
        // Bounded by both the star objects and the rating: a rating of 5 with three objects shows
        // three, and a rating of 0 shows none. Each star adds 0.3 of waiting and 0.2 of scaling,
        // so three take 1.5 before the amulets.
        for (int i = 0; i < static_cast<int>(stars.size()) && i < _levelData.StarRatingLast; ++i) {
            engine::GameObject* star = stars[static_cast<size_t>(i)].get();
            mySequence->AppendInterval(0.3f);
            // The interval is already appended, so a missing star object leaves a gap and the
            // later stars keep their rhythm.
            if (!star) continue;
            mySequence->Append(DOScale(star->transform(), engine::Vector3{1.15f, 1.15f, 1.15f}, 0.2f)
                                   ->SetEase(Ease::InBounce)
                                   ->OnComplete([] { gameplay::PlaySound("OrbCollect_3", 1.f); }));
        }
        // The pairs follow the icon order set in reset: bonusItem1 for GRAPPO, 2 for SWIFTAIL, 3
        // for SKYWYN. The flags are those of this run, and a found amulet fades from
        // semiTransparent to full alpha.
        const std::pair<bool, engine::ui::Image*> amulets[] = {{_levelData.GrapploBonusLast, bonusItem1.get()},
                                                               {_levelData.SwyftBonusLast, bonusItem2.get()},
                                                               {_levelData.WrynBonusLast, bonusItem3.get()}};
        for (auto [found, icon] : amulets)
            if (found && icon) mySequence->Append(DOFade(*icon, 1.f, 0.2f));
    }
    engine::Ref<EndLevelPane> self(this);
    // Counts from `animatedCount`, which reset has set to 0, up to this run's score. The labels
    // written above show LevelScore at once instead. For a bonus level this is the sequence's only
    // step.
    mySequence->Append(Tweens::To([self] { return self ? self->animatedCount : 0; },
                                  [self](int v) {
                                      if (!self) return;
                                      self->animatedCount = v;
                                      self->tweenUpdate();
                                  },
                                  _levelData.LevelScoreLast, 2.f));
    // Once this is cleared, the next renderPane leaves the finished sequence alone and simply
    // replaces it.
    mySequence->OnComplete([self] {
        if (self) self->tweening = false;
    });
    trackResult(_levelData, level);
}

void EndLevelPane::trackResult(const LevelData& data, const GameLevel& level) {
    const std::string hero = GameManager::GetActiveCharacterString();
    const std::string idx = GameManager::GetCharacterLevelIndexAsString(GameManager::userSelectedCharacter, level).value_or("");
    const std::string label = hero + "_" + idx;
    std::string prefix;
    if (level.isBonus) {
        // Integer division rounds the score down to a multiple of 5000, so 12345 is sent as 10000
        // and 4999 as 0. Without a level index no bonus event is sent.
        if (!idx.empty()) GameManager::TrackEvent("level", label, "Bonus_Score_" + std::to_string(data.LevelScore / 5000 * 5000));
        prefix = "Bonus_Complete_";
        GameManager::CurrentActiveScreen = prefix + hero;
    } else {
        prefix = "Level_Complete_";
        GameManager::CurrentActiveScreen = prefix + hero;
        GameManager::TrackEvent("level", label, "Complete_Stars_" + std::to_string(data.StarRatingLast));
        const bool amulet = data.SwyftBonusLast || data.WrynBonusLast || data.GrapploBonusLast;
        GameManager::TrackEvent("level", label, amulet ? "Amulet_Earned" : "Amulet_Missed");
    }
    // Sent for both kinds of level, with the same text that was stored in CurrentActiveScreen.
    GameManager::TrackEvent("app_screen", "Screen", prefix + hero);
}

void EndLevelPane::Register() {
    using P = EndLevelPane;
    // The quoted names are separate from the C++ identifiers, so renaming a member does not change
    // the name it is registered under.
    engine::reflect::Type<P>("Assets::scripts::ui::EndLevelPane")
        .Base<engine::Behaviour>()
        .Field("stars", &P::stars)
        .Field("bonusItem1", &P::bonusItem1)
        .Field("bonusItem2", &P::bonusItem2)
        .Field("bonusItem3", &P::bonusItem3)
        .Field("score", &P::score)
        .Field("scoreHigh", &P::scoreHigh)
        .Field("scoreBonus", &P::scoreBonus)
        .Field("scoreBonusHigh", &P::scoreBonusHigh)
        .Field("pausePanel", &P::pausePanel)
        .Field("pauseButton", &P::pauseButton)
        .Field("semiTransparent", &P::semiTransparent)
        .Field("opaque", &P::opaque)
        .Field("hiddenPos", &P::hiddenPos)
        .Field("visiblePos", &P::visiblePos)
        .Field("DefaultContent", &P::DefaultContent)
        .Field("BonusContent", &P::BonusContent)
        .Field("BonusCharactersSwiftail2", &P::BonusCharactersSwiftail2)
        .Field("BonusCharactersGrappo2", &P::BonusCharactersGrappo2)
        .Field("BonusCharactersSkywyn2", &P::BonusCharactersSkywyn2)
        .Field("BonusCharactersSwiftail3", &P::BonusCharactersSwiftail3)
        .Field("BonusCharactersGrappo3", &P::BonusCharactersGrappo3)
        .Field("BonusCharactersSkywyn3", &P::BonusCharactersSkywyn3)
        .Field("Cover", &P::Cover)
        .Method("reset", &P::reset)
        .Method("tweenUpdate", &P::tweenUpdate)
        .Method("showCover", &P::showCover);
}

} // namespace Assets::scripts::ui
