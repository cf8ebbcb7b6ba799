#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenKey.h"

namespace engine::tween {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;
using TweenCallback = std::function<void()>;

enum class LoopType { Restart, Yoyo };

// One running animation (a value tween or a Sequence), advanced by the TweenManager in the
// tween phase of the frame. Handles stay safe to use after a kill: a killed tween ignores
// every call and reads inactive. Setters return the tween for chaining and are meant to be
// called before it first runs. A tween put in a Sequence is driven by it: its own controls
// (Kill, Pause, Goto...) do nothing then. Main thread only.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings ---
    // Seconds before the first loop starts (game or real seconds, as SetUpdate says).
    TweenPtr SetDelay(float seconds);
    TweenPtr SetEase(Ease ease);
    // loops: how many times to play (-1: without end); Yoyo plays every second loop backwards.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so it moves while the time scale is 0.
    TweenPtr SetUpdate(bool independentUpdate);
    // The end value is an offset from the start value.
    TweenPtr SetRelative(bool relative = true);
    // false: a completed tween stays (paused at its end) until killed.
    TweenPtr SetAutoKill(bool autoKill);
    // Filed under this target for kill-by-target; a destroyed Object target stops the tween.
    TweenPtr SetTarget(TweenKey target);
    TweenPtr SetId(TweenKey id);

    // --- callbacks; each may kill or create tweens ---
    TweenPtr OnStart(TweenCallback cb);     // once, when the first loop begins (after the delay)
    TweenPtr OnUpdate(TweenCallback cb);    // after every advance
    TweenPtr OnComplete(TweenCallback cb);  // when the last loop ends (never for endless loops)
    TweenPtr OnKill(TweenCallback cb);      // when killed, also by its end or a gone target

    // --- control ---
    // complete: first jump to the end (OnComplete runs; a Sequence's inner callbacks do not).
    void Kill(bool complete = false);
    // Jumps to the end and completes; nothing for endless loops.
    void Complete();
    void Pause();
    void Play();
    // Back to the start (delay included) and playing.
    void Restart(bool includeDelay = true);
    // Jumps to `seconds` (loops included, delay not) without callbacks; pauses unless andPlay.
    void Goto(float seconds, bool andPlay = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsNested() const { return nested_; }
    // One loop's length, or all loops' (infinity for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    // Time played after the delay, loops included.
    float Elapsed() const { return position_; }
    int Loops() const { return loops_; }
    float Delay() const { return delay_; }
    bool IsIndependentUpdate() const { return independent_; }
    const TweenKey& target() const { return target_; }
    const TweenKey& id() const { return id_; }

protected:
    Tween() = default;
    TweenPtr self() { return shared_from_this(); }

    // Called once, when the tween first runs: capture start values.
    virtual void Startup() {}
    // One loop's length in seconds.
    virtual float LoopDuration() const = 0;
    // Shows the state at `to` seconds into one loop's content, coming from `from`.
    // fromStart: `from` lies before the content's beginning (callbacks at `from` run too).
    virtual void Render(float from, float to, bool fromStart, bool events) = 0;
    // A Restart loop begins again: put the content back at its start.
    virtual void RewindLoop() {}
    // True when a target Object was set and is gone.
    bool TargetGone() const;

    Ease ease_ = kDefaultEase;
    bool relative_ = false;
    bool killed_ = false;

private:
    friend class Sequence;
    friend class TweenManager;

    // Top-level advance by dt seconds; true when the tween is done and should leave the manager.
    bool Tick(float dt);
    // Inside a sequence: shows the state at `t` seconds of this tween's span (delay included).
    void NestedGoto(float t, bool events, bool backward);
    void NestedRewind();
    float Span() const { return delay_ + Duration(); }
    // Moves position_ to `to` (clamped), rendering every loop passed.
    void MoveTo(float to, bool events);
    void EnsureStarted(bool events);
    bool AtEnd() const;
    void FinishKill();

    float delay_ = 0, delayLeft_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool independent_ = false;
    bool autoKill_ = true;
    bool started_ = false;
    bool playing_ = true;
    bool complete_ = false;
    bool nested_ = false;
    bool atLoopStart_ = true;
    float position_ = 0;
    TweenKey target_, id_;
    TweenCallback onStart_, onUpdate_, onComplete_, onKill_;
};

} // namespace engine::tween
