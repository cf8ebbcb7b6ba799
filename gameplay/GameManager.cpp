#include "gameplay/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "framework/GameData.h"
#include "framework/GameService.h"

#include <exception>

void GameManager::Awake() {
    if (instance && instance.get() != this) {
        engine::GameObject::DestroyImmediate(&gameObject());
        return;
    }
    instance = this;
    LevelCatalogue::SetActive(&_catalogue);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void GameManager::OnDestroy() {
    if (instance.get() == this) {
        LevelCatalogue::SetActive(nullptr);
        instance.reset();
    }
}

std::span<const GameLevel> GameManager::GetCharacterLevels(GameCharacter character) {
    return instance ? instance->_catalogue.GetCharacterLevels(character) : std::span<const GameLevel>{};
}

std::span<const GameLevel> GameManager::GetCharacterBonusLevels(GameCharacter character) {
    return instance ? instance->_catalogue.GetCharacterBonusLevels(character) : std::span<const GameLevel>{};
}

std::span<const GameLevel> GameManager::GetCharacterLevelsByChapterNr(GameCharacter character, int chapterNr) {
    return instance ? instance->_catalogue.GetCharacterLevelsByChapterNr(character, chapterNr)
                    : std::span<const GameLevel>{};
}

const GameLevel* GameManager::GetCharacterBonusLevel(GameCharacter character) {
    return instance ? instance->_catalogue.GetCharacterBonusLevel(character) : nullptr;
}

const GameLevel* GameManager::GetCharacterLevelById(GameCharacter character, std::string_view levelID) {
    return instance ? instance->_catalogue.GetCharacterLevelById(character, levelID) : nullptr;
}

const GameLevel* GameManager::GetGameLevelBySceneName(std::string_view sceneName) {
    return instance ? instance->_catalogue.GetGameLevelBySceneName(sceneName) : nullptr;
}

const GameLevel* GameManager::GetBonusGameLevelBySceneName(std::string_view sceneName) {
    return instance ? instance->_catalogue.GetBonusGameLevelBySceneName(sceneName) : nullptr;
}

std::optional<std::string> GameManager::GetCharacterLevelIndexAsString(GameCharacter character,
                                                                      const GameLevel& level) {
    if (!instance) return std::nullopt;
    return instance->_catalogue.GetCharacterLevelIndexAsString(character, level);
}

std::string GameManager::GetActiveCharacterString() { return LevelCatalogue::GetActiveCharacterString(); }

std::string GameManager::GetCharacterString(GameCharacter character) {
    return LevelCatalogue::GetCharacterString(character);
}

void GameManager::TrackEvent(const std::string& eventType, const std::string& eventLabel,
                             const std::string& eventValue) {
    GameData* data = GameService::Data();
    if (!data || !data->CanUseAnalytics.load()) return;
    engine::Log::Info("\u2022\u2022\u2022\u2022 Track Event: " + eventLabel + " - " + eventValue);
    try {
        engine::platform::Platform::Analytics().LogEvent(eventType, {{eventLabel, eventValue}});
    } catch (const std::exception& e) {
        engine::Log::Error("\u2022\u2022\u2022\u2022 Track Event Error : " + eventLabel + " - " + eventValue + " | " +
                           e.what());
    } catch (...) {
        engine::Log::Error("\u2022\u2022\u2022\u2022 Track Event Error : " + eventLabel + " - " + eventValue +
                           " | unknown error");
    }
}
