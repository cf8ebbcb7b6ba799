/*
 * Keeps the list of tweens, advances them in AfterUpdate and applies commands by key or to the
 * whole list. The commands go through ForEach, which works on a snapshot, and a kill just flags
 * the tween; its entry leaves the list after the tween's next Tick returns true. List entries can
 * be null while AfterUpdate runs, so scans test for that.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine::tween {

void TweenManager::AfterUpdate(float dt, float unscaledDt) {
    // Callbacks may add tweens (appended beyond n) or kill any tween (flagged, swept below).
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Holding a copy matters because a callback's Add can reallocate tweens_ during Tick.
        TweenPtr t = tweens_[i];
        if (t->Tick(t->IsIndependentUpdate() ? unscaledDt : dt)) tweens_[i] = nullptr;
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t; });
}

void TweenManager::Add(TweenPtr tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    tweenCapacity_ = std::max(0, tweens);
    sequenceCapacity_ = std::max(0, sequences);
    tweens_.reserve(static_cast<std::size_t>(tweenCapacity_ + sequenceCapacity_));
}

template <class Fn>
int TweenManager::ForEach(const TweenKey* key, Fn&& fn) {
    // A snapshot: what fn does (kill callbacks) may change the list.
    std::vector<TweenPtr> matches;
    // A null key skips the key test. The result counts matches, including tweens the call leaves
    // unchanged, such as an endless one given Complete.
    for (const TweenPtr& t : tweens_)
        if (t && t->IsActive() && !t->IsNested() && (!key || t->target() == *key || t->id() == *key))
            matches.push_back(t);
    for (const TweenPtr& t : matches) fn(*t);
    return static_cast<int>(matches.size());
}

int TweenManager::Kill(const TweenKey& key, bool complete) {
    // A tween without a target or id holds empty keys there, which an empty key would match.
    if (key.empty()) return 0;
    return ForEach(&key, [complete](Tween& t) { t.Kill(complete); });
}
int TweenManager::Complete(const TweenKey& key) {
    if (key.empty()) return 0;
    return ForEach(&key, [](Tween& t) { t.Complete(); });
}
int TweenManager::Pause(const TweenKey& key) {
    if (key.empty()) return 0;
    return ForEach(&key, [](Tween& t) { t.Pause(); });
}
int TweenManager::Play(const TweenKey& key) {
    if (key.empty()) return 0;
    return ForEach(&key, [](Tween& t) { t.Play(); });
}
bool TweenManager::IsTweening(const TweenKey& key) const {
    if (key.empty()) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) {
        // A tween still waiting out its delay counts as tweening; a paused one does not.
        return t && t->IsPlaying() && !t->IsNested() && (t->target() == key || t->id() == key);
    });
}

int TweenManager::KillAll(bool complete) { return ForEach(nullptr, [complete](Tween& t) { t.Kill(complete); }); }
int TweenManager::PauseAll() { return ForEach(nullptr, [](Tween& t) { t.Pause(); }); }
int TweenManager::PlayAll() { return ForEach(nullptr, [](Tween& t) { t.Play(); }); }

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) {
        return t && t->IsActive() && !t->IsNested();
    }));
}

} // namespace engine::tween
