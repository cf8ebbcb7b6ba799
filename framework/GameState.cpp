/*
 * Keeps the list of registered behaviours and drives them: Update and FixedUpdate pass each tick
 * on unless the game is paused, and PauseGame and MuteAudio spread a change of state to sound,
 * events and behaviours. The loops run over a copy of the list, since a hook may register or
 * remove behaviours. DirectoryCopy separately copies the shipped files named in a manifest to the
 * persistent folder.
 */
#include "framework/GameState.h"

#include "audio/SoundManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/BrackenBehaviour.h"
#include "framework/Services.h"

#include <algorithm>

namespace Brackenfold {
namespace fs = std::filesystem;

void GameState::Setup() { _behaviours.clear(); }

void GameState::RegisterBehaviour(BrackenBehaviour* behaviour) {
    if (!behaviour) return;
    // Setup may run more than once for a behaviour; a second entry would update it twice per
    // frame.
    for (const auto& entry : _behaviours)
        if (entry.get() == behaviour) return;
    _behaviours.emplace_back(behaviour);
}

void GameState::RemoveBheaviour(BrackenBehaviour* behaviour) {
    auto it = std::find_if(_behaviours.begin(), _behaviours.end(),
                           [behaviour](const auto& entry) { return entry.get() == behaviour; });
    if (it != _behaviours.end()) _behaviours.erase(it);
}

void GameState::ClearBehaviours() {
    // Drops only entries whose reference reads null; live behaviours stay registered.
    std::erase_if(_behaviours, [](const auto& entry) { return !entry; });
}

void GameState::Update() {
    if (_paused) return;
    // Changing _behaviours during the loop would invalidate its iterators. A behaviour registered
    // by a hook gets its first update on the next call.
    const auto snapshot = _behaviours;
    for (const auto& entry : snapshot)
        if (BrackenBehaviour* b = entry.get(); b && b->isActiveAndEnabled()) b->UpdateLoop();
}

void GameState::FixedUpdate() {
    if (_paused) return;
    const auto snapshot = _behaviours;
    for (const auto& entry : snapshot)
        if (BrackenBehaviour* b = entry.get()) b->FixedUpdateLoop();
}

void GameState::PauseGame(bool paused) {
    _paused = paused;
    if (paused) engine::tween::Tweens::PauseAll();
    else engine::tween::Tweens::PlayAll();
    if (SoundManager* sound = Services::Sound(); sound && sound->SFXChannel) {
        if (paused) sound->SFXChannel->PauseAudio();
        else sound->SFXChannel->ResumeAudio();
    }
    (paused ? GamePaused : GameResumed).Raise();
    const auto snapshot = _behaviours;
    for (const auto& entry : snapshot) {
        BrackenBehaviour* b = entry.get();
        if (!b) continue;
        // The flag is set before the hook, so IsPaused already gives the new state inside it.
        // Handlers of the event raised above still see the old flag on the behaviours.
        b->_paused = paused;
        if (paused) b->GamePaused();
        else b->GameResumed();
    }
    engine::Time::SetTimeScale(paused ? 0.f : 1.f);
}

void GameState::MuteAudio(bool mute, bool) {
    _muted = mute;
    if (SoundManager* sound = Services::Sound()) {
        if (sound->SFXChannel) sound->SFXChannel->Mute(mute);
        if (sound->BGChannel) sound->BGChannel->Mute(mute);
    }
    (mute ? GameMuted : GameUnmuted).Raise();
}

int GameState::CopyManifestFiles(const fs::path& shippedDir, const fs::path& persistentDir,
                                 const std::string& manifest) {
    int copied = 0;
    size_t start = 0;
    // Using <= still ends: the last line sets start to size + 1. For "/a\n/b", size 5, the lines
    // start at 0 and 3, then start is 6.
    while (start <= manifest.size()) {
        size_t end = manifest.find('\n', start);
        if (end == std::string::npos) end = manifest.size();
        std::string line = manifest.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // The first character of each line is dropped, so "/data/a.txt" becomes "data/a.txt".
        // Normalising before the check resolves inner steps: "/a/../b" gives "b" and passes, while
        // "/a/../../b" gives "../b" and is refused.
        const fs::path relative = fs::path(line.substr(1)).lexically_normal();
        const bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name() ||
                             std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".."; });
        if (escapes || line.find("://") != std::string::npos) {
            engine::Log::Error("Manifest: refused path '" + line + "'");
            continue;
        }
        auto bytes = engine::ReadFile(shippedDir / relative);
        if (!bytes) {
            engine::Log::Error("Manifest: could not read '" + (shippedDir / relative).string() + "'; kept the old copy");
            continue;
        }
        if (engine::WriteFileAtomic(persistentDir / relative, *bytes)) ++copied;
    }
    return copied;
}

engine::Coroutine GameState::DirectoryCopy() {
    auto manifest = engine::assets::Resources::Load<engine::assets::TextAsset>("Manifest");
    if (manifest)
        CopyManifestFiles(engine::Paths::StreamingAssetsDir(), engine::Paths::PersistentDataDir(), manifest->text);
    co_return;
}

} // namespace Brackenfold
