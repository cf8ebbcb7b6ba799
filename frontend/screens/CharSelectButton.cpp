/*
 * Turns a tap on a hero into a scene change. onClick locks the buttons through the mediator,
 * stores the hero in GameManager and reports it, then starts the flash; launchLevel follows when
 * the flash ends, or at once when there is no fade. launchLevel reads the hero from GameManager,
 * not from its own button, so the selection must be stored before it runs.
 */
#include "frontend/screens/CharSelectButton.h"

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Shortcuts.h"
#include "frontend/screens/CharSelectButtonMediator.h"
#include "frontend/screens/Fade.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"

namespace Assets::scripts::ui {

void CharSelectButton::Register() {
    engine::reflect::Type<CharSelectButton>("Assets::scripts::ui::CharSelectButton")
        .Base<engine::Behaviour>()
        .Field("mediator", &CharSelectButton::mediator)
        .Field("character", &CharSelectButton::character)
        .Field("characterHighlighted", &CharSelectButton::characterHighlighted)
        .Field("fade", &CharSelectButton::fade)
        .Field("CharacterType", &CharSelectButton::CharacterType)
        .Field("clicked", &CharSelectButton::clicked)
        .Method("onClick", &CharSelectButton::onClick)
        .Method("onPressed", &CharSelectButton::onPressed)
        .Method("launchLevel", &CharSelectButton::launchLevel);
}

void CharSelectButton::onClick() {
    if (clicked) return;
    if (auto* sound = SoundManager::instance()) sound->PlaySoundEffect(Sounds::UI_Interface, 1);
    // Set here as well as by the mediator, so the button blocks a second tap even when it has no
    // mediator.
    clicked = true;
    if (auto* m = mediator.get()) m->notify();
    GameManager::userSelectedCharacter = CharacterType;
    const std::string hero = GameManager::GetActiveCharacterString();
    GameManager::TrackEvent("button", "Button", "Character_Select_" + hero);
    GameManager::TrackEvent("select", "Character_Select", hero);
    auto* f = fade.get();
    if (!f) {
        launchLevel();
        return;
    }
    if (auto* highlight = characterHighlighted.get()) {
        if (auto* figure = character.get()) engine::tween::DOScale(figure->transform(), 1.15f, 1);
        engine::tween::DOFade(*highlight, 1, 1);
    }
    // The callback can run about a second later; the Ref lets it find out whether the button is
    // gone instead of using a dead `this`.
    engine::Ref<CharSelectButton> self(this);
    f->flash([self] {
        if (auto* button = self.get()) button->launchLevel();
    });
}

void CharSelectButton::launchLevel() {
    const GameCharacter hero = GameManager::userSelectedCharacter;
    // A level belongs to the hero whose letter ends its id: one that ends in 'k' counts for
    // SKYWYN, one in 'p' for GRAPPO.
    const char letter = hero == GameCharacter::SWIFTAIL ? 'w' : hero == GameCharacter::SKYWYN ? 'k' : 'p';
    bool played = false;
    // One matching record is enough, whatever it holds. The empty check comes first because back()
    // on an empty string is undefined.
    for (const auto& [id, record] : DataManager::LDC().LevelData)
        if (!id.empty() && id.back() == letter) played = true;
    if (!played) {
        switch (hero) {
        case GameCharacter::SWIFTAIL: engine::Log::Info("Play swiftail tutorial"); break;
        case GameCharacter::GRAPPO: engine::Log::Info("Play Grapplo tutorial"); break;
        case GameCharacter::SKYWYN: engine::Log::Info("Play Skywyn tutorial"); break;
        }
        GameManager::StartCharacterTutorialLevel(hero);
        return;
    }
    engine::Log::Info("Play Level Select");
    engine::scene::SceneManager::LoadScene("ChapterSelect");
}

} // namespace Assets::scripts::ui
