/*
 * Advances one animation through its delay, loops and completion, and runs its callbacks along the
 * way. Tick drives a top-level tween and NestedGoto one inside a sequence; both start it through
 * EnsureStarted and move it through MoveTo, which splits the time into loops and calls the
 * subclass's Render. A callback may kill the tween, so Tick tests killed_ again after each step
 * that can run one. FinishKill is where killed_ gets set.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::tween {
namespace {
// Callbacks run from a copy: one may replace itself or kill its tween.
void Call(const TweenCallback& cb) {
    if (!cb) return;
    TweenCallback copy = cb;
    copy();
}
} // namespace

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    // Once the tween has started, a new delay counts from the next Restart.
    if (!started_) delayLeft_ = delay_;
    return self();
}
TweenPtr Tween::SetEase(Ease ease) { ease_ = ease; return self(); }
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Zero becomes 1, and anything below -1 becomes -1, the endless marker.
    loops_ = loops == 0 ? 1 : std::max(loops, -1);
    loopType_ = type;
    return self();
}
TweenPtr Tween::SetUpdate(bool independentUpdate) { independent_ = independentUpdate; return self(); }
TweenPtr Tween::SetRelative(bool relative) { relative_ = relative; return self(); }
TweenPtr Tween::SetAutoKill(bool autoKill) { autoKill_ = autoKill; return self(); }
TweenPtr Tween::SetTarget(TweenKey target) { target_ = std::move(target); return self(); }
TweenPtr Tween::SetId(TweenKey id) { id_ = std::move(id); return self(); }
TweenPtr Tween::OnStart(TweenCallback cb) { onStart_ = std::move(cb); return self(); }
TweenPtr Tween::OnUpdate(TweenCallback cb) { onUpdate_ = std::move(cb); return self(); }
TweenPtr Tween::OnComplete(TweenCallback cb) { onComplete_ = std::move(cb); return self(); }
TweenPtr Tween::OnKill(TweenCallback cb) { onKill_ = std::move(cb); return self(); }

float Tween::Duration(bool includeLoops) const {
    const float d = LoopDuration();
    if (!includeLoops) return d;
    if (d <= 0) return 0.f;
    return loops_ < 0 ? INFINITY : d * static_cast<float>(loops_);
}

bool Tween::TargetGone() const { return target_.IsObject() && !target_.object(); }

bool Tween::AtEnd() const {
    // A zero-length tween is at its end at once, even when endless, so it completes rather than
    // running on.
    if (LoopDuration() <= 0) return true;
    return loops_ >= 0 && position_ >= Duration();
}

void Tween::EnsureStarted(bool events) {
    if (started_) return;
    started_ = true;
    Startup();
    if (events) Call(onStart_);
}

void Tween::FinishKill() {
    if (killed_) return;
    // Set before OnKill runs, so a Kill made inside that callback returns at once and OnKill runs
    // once.
    killed_ = true;
    playing_ = false;
    Call(onKill_);
}

void Tween::Kill(bool complete) {
    if (killed_ || nested_) return;
    if (complete) Complete();
    // Complete may already have killed the tween through autoKill_, or done nothing for an endless
    // one; FinishKill copes with both.
    FinishKill();
}

void Tween::Complete() {
    if (killed_ || nested_ || complete_ || loops_ < 0) return;
    delayLeft_ = 0;
    EnsureStarted(true);
    if (killed_) return;
    MoveTo(Duration(), false);
    if (killed_) return;
    complete_ = true;
    Call(onComplete_);
    if (autoKill_) FinishKill();
}

void Tween::Pause() {
    if (!nested_) playing_ = false;
}

void Tween::Play() {
    if (!nested_ && !killed_) playing_ = true;
}

void Tween::Restart(bool includeDelay) {
    if (killed_ || nested_) return;
    if (started_) MoveTo(0, false);
    // Set after MoveTo, which clears the flag when the position is already 0.
    atLoopStart_ = true;
    complete_ = false;
    delayLeft_ = includeDelay ? delay_ : 0.f;
    playing_ = true;
}

void Tween::Goto(float seconds, bool andPlay) {
    if (killed_ || nested_) return;
    delayLeft_ = 0;
    EnsureStarted(false);
    MoveTo(seconds, false);
    // OnComplete is not run here; an auto-killing tween left at its end is killed by the next
    // Tick.
    complete_ = AtEnd();
    playing_ = andPlay;
}

bool Tween::Tick(float dt) {
    if (killed_ || nested_) return true;
    if (TargetGone()) {
        FinishKill();
        return true;
    }
    if (complete_ && autoKill_) {
        FinishKill();
        return true;
    }
    if (!playing_ || complete_) return false;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return false;
        // Time beyond the delay goes to the first loop: with 0.1 left and dt 0.25, playback starts
        // at 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    EnsureStarted(true);
    if (killed_) return true;
    MoveTo(position_ + dt, true);
    if (killed_) return true;
    Call(onUpdate_);
    if (killed_) return true;
    // OnUpdate may have called Complete() already, which must not lead to a second OnComplete.
    if (AtEnd() && !complete_) {
        complete_ = true;
        Call(onComplete_);
        if (killed_) return true;
        if (autoKill_) {
            FinishKill();
            return true;
        }
    }
    return false;
}

void Tween::NestedGoto(float t, bool events, bool backward) {
    if (TargetGone()) return;
    // The whole span is the end exactly, whatever the rounding of delay + duration - delay.
    const float local = t >= Span() ? Duration() : t - delay_;
    if (!started_) {
        // Start values stay uncaptured until the delay has passed, and going backwards an
        // unstarted tween has nothing to undo.
        if (backward || local < 0) return;
        EnsureStarted(events);
    }
    MoveTo(std::max(local, 0.f), events);
    if (events) Call(onUpdate_);
    if (!AtEnd()) {
        complete_ = false;
    } else if (!complete_) {
        complete_ = true;
        if (events) Call(onComplete_);
    }
}

void Tween::NestedRewind() {
    if (!started_ || TargetGone()) return;
    MoveTo(0, false);
    complete_ = false;
    atLoopStart_ = true;
}

void Tween::MoveTo(float to, bool events) {
    const float d = LoopDuration();
    if (d <= 0) {
        Render(0, 0, atLoopStart_, events);
        atLoopStart_ = false;
        position_ = 0;
        return;
    }
    const bool endless = loops_ < 0;
    to = std::clamp(to, 0.f, Duration());
    const bool yoyo = loopType_ == LoopType::Yoyo;
    auto loopOf = [&](float p) {
        int l = static_cast<int>(std::floor(p / d));
        // The end belongs to the last loop: d = 2, three loops and to = 6 give loop 2 at local 2,
        // not loop 3 at 0.
        if (!endless) l = std::min(l, loops_ - 1);
        return std::max(l, 0);
    };
    auto content = [&](int loop, float local) { return yoyo && (loop % 2) ? d - local : local; };

    const float from = position_;
    int la = loopOf(from);
    const int lb = loopOf(to);
    float pa = from - static_cast<float>(la) * d;
    const float pb = to - static_cast<float>(lb) * d;
    if (to >= from) {
        // Restart from 1.5 to 4.5 with d = 2 renders 1.5..2, 0..2 and 0..0.5; Yoyo plays the
        // middle one as 2..0.
        while (la < lb) {
            Render(content(la, pa), content(la, d), atLoopStart_, events);
            atLoopStart_ = false;
            if (killed_) return;
            ++la;
            pa = 0;
            if (!yoyo) {
                RewindLoop();
                atLoopStart_ = true;
            }
        }
        Render(content(la, pa), content(lb, pb), atLoopStart_, events);
        atLoopStart_ = false;
    } else {
        // Going back to an earlier loop shows that loop alone, from its end. In an odd Yoyo loop
        // the content then runs forwards, so events must be off to keep callbacks silent.
        const float c = la == lb ? content(la, pa) : content(lb, d);
        Render(c, content(lb, pb), false, false);
        atLoopStart_ = to <= 0;
    }
    if (killed_) return;
    position_ = to;
}

} // namespace engine::tween
