#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// Runs the World's tweens in the tween phase of the frame: game-time tweens by deltaTime,
// independent ones by unscaledDeltaTime. A tween made during a frame first advances in that
// frame's tween phase (one made inside a tween callback, in the next frame's). Finished and
// killed tweens leave at the next phase. Reach it through Tweens (Tweens.h).
class TweenManager final : public Subsystem {
public:
    void AfterUpdate(float dt, float unscaledDt) override;

    // Adds a new top-level tween (the factories call this).
    void Add(TweenPtr tween);

    // Room for this many tweens and sequences before the lists grow.
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity_; }
    int SequenceCapacity() const { return sequenceCapacity_; }

    // By target or id (top-level tweens and sequences); each returns how many it touched.
    int Kill(const TweenKey& targetOrId, bool complete = false);
    int Complete(const TweenKey& targetOrId);
    int Pause(const TweenKey& targetOrId);
    int Play(const TweenKey& targetOrId);
    bool IsTweening(const TweenKey& targetOrId) const;

    int KillAll(bool complete = false);
    int PauseAll();
    int PlayAll();
    // Live top-level tweens and sequences.
    int ActiveCount() const;

private:
    template <class Fn> int ForEach(const TweenKey* key, Fn&& fn);

    std::vector<TweenPtr> tweens_;
    int tweenCapacity_ = 200, sequenceCapacity_ = 50;
};

} // namespace engine::tween
