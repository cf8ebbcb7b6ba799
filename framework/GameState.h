#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/AbstractService.h"
#include "framework/MulticastEvent.h"

namespace Brackenfold {

class BrackenBehaviour;

// The framework's pause-and-mute service (Services::State). It drives the registered
// behaviours from its own frame and physics steps, so one flag can stop them all.
// Main thread only.
class GameState : public AbstractService {
public:
    using GameStateEvent = MulticastEvent<>;

    GameStateEvent GamePaused;
    GameStateEvent GameResumed;
    GameStateEvent GameMuted;
    GameStateEvent GameUnmuted;

    void Setup() override;
    void Update() override;
    void FixedUpdate() override;

    // Appends `behaviour` unless it is registered already.
    void RegisterBehaviour(BrackenBehaviour* behaviour);
    void RemoveBheaviour(BrackenBehaviour* behaviour);
    // Drops the entries whose objects are gone.
    void ClearBehaviours();
    std::size_t BehaviourCount() const { return _behaviours.size(); }

    // Stores the flag, pauses or resumes every tween and the sound effects, raises GamePaused
    // or GameResumed, tells every registered behaviour, then sets the time scale to 0 or 1.
    void PauseGame(bool paused);
    bool IsPaused() const { return _paused; }
    bool IsMuted() const { return _muted; }
    // Mutes or unmutes the sound effects and the music; `save` is not used.
    void MuteAudio(bool mute, bool save = false);
    void ToggleMuteAudio() { MuteAudio(!_muted); }

    // Copies the files listed in the "Manifest" text resource from the shipped data folder
    // into the persistent folder. Each line is a path whose first character is dropped.
    // A line naming an absolute path or going up with ".." is refused; a file that cannot be
    // read is skipped, so a good copy is never replaced by a failed read; each file is written
    // atomically. Returns the number of files copied.
    static int CopyManifestFiles(const std::filesystem::path& shippedDir, const std::filesystem::path& persistentDir,
                                 const std::string& manifest);
    engine::Coroutine DirectoryCopy();

private:
    bool _paused = false;
    bool _muted = false;
    std::vector<engine::Ref<BrackenBehaviour>> _behaviours;
};

} // namespace Brackenfold
