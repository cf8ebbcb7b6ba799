/*
 * Builds a timeline sorted by start time, then plays it by handing each stretch of time to the
 * items it touches. Insert and InsertCallback check their input, extend duration_ and store
 * through Place; Append and Join just choose a start time for Insert. Building ends once the
 * sequence has started. From then on Tween::MoveTo calls Render with times inside one loop, and
 * RewindLoop between Restart loops.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::tween {

bool Sequence::CanChange(const char* operation) const {
    if (killed_ || started_) {
        Log::Warning(std::string("Tween sequence: ") + operation + " ignored on a sequence that has already run");
        return false;
    }
    return true;
}

void Sequence::Place(float start, TweenPtr tween, TweenCallback cb) {
    // upper_bound lands after items with an equal start, so those keep insertion order and Render
    // reaches them in that order.
    auto at = std::upper_bound(items_.begin(), items_.end(), start,
                               [](float s, const Item& item) { return s < item.start; });
    items_.insert(at, Item{start, std::move(tween), std::move(cb)});
    lastStart_ = start;
}

SequencePtr Sequence::Insert(float seconds, TweenPtr tween) {
    if (!CanChange("Insert")) return me();
    if (!tween || !tween->IsActive() || tween->IsNested() || tween->started_ || tween.get() == this) {
        Log::Warning("Tween sequence: a tween that is killed, running or already in a sequence cannot be added");
        return me();
    }
    // An endless tween's Span() can be infinite, which would push duration_ and any later Append
    // to infinity.
    if (tween->Loops() < 0) {
        Log::Warning("Tween sequence: an endless tween inside a sequence plays one loop");
        tween->SetLoops(1, tween->loopType_);
    }
    tween->nested_ = true;
    seconds = std::max(0.f, seconds);
    // The span is read into duration_ here, so the tween's delay and loops must be set before it
    // is added.
    duration_ = std::max(duration_, seconds + tween->Span());
    Place(seconds, std::move(tween), nullptr);
    return me();
}

SequencePtr Sequence::Append(TweenPtr tween) { return Insert(duration_, std::move(tween)); }

SequencePtr Sequence::Join(TweenPtr tween) { return Insert(lastStart_, std::move(tween)); }

SequencePtr Sequence::AppendInterval(float seconds) {
    if (CanChange("AppendInterval")) {
        // Join after an interval starts where the interval began: with duration_ 2, adding 1 gives
        // lastStart_ 2 and duration_ 3.
        lastStart_ = duration_;
        duration_ += std::max(0.f, seconds);
    }
    return me();
}

SequencePtr Sequence::PrependInterval(float seconds) {
    if (!CanChange("PrependInterval")) return me();
    seconds = std::max(0.f, seconds);
    for (Item& item : items_) item.start += seconds;
    duration_ += seconds;
    lastStart_ = 0;
    return me();
}

SequencePtr Sequence::AppendCallback(TweenCallback cb) { return InsertCallback(duration_, std::move(cb)); }

SequencePtr Sequence::InsertCallback(float seconds, TweenCallback cb) {
    if (!CanChange("InsertCallback") || !cb) return me();
    seconds = std::max(0.f, seconds);
    duration_ = std::max(duration_, seconds);
    Place(seconds, nullptr, std::move(cb));
    return me();
}

void Sequence::Render(float from, float to, bool fromStart, bool events) {
    // Items may not be added once the sequence runs, so indices stay valid through callbacks.
    if (to >= from) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            // The callback window excludes `from` and includes `to`, so a callback at 2 runs in
            // 1.5..2 and not again in 2..2.5; fromStart lets one at 0 run.
            const float s = item.start;
            if (item.tween) {
                const float span = item.tween->Span();
                const float e = s + span;
                // Past the end the tween gets its whole span: `to - s` can fall a rounding short
                // of it, and the next frame would skip the tween without it ever completing.
                if (s <= to && (e > from || (fromStart && e >= from)))
                    item.tween->NestedGoto(to >= e ? span : std::clamp(to - s, 0.f, span), events, false);
            } else if (events && s <= to && (fromStart ? s >= from : s > from)) {
                TweenCallback cb = item.callback;
                cb();
            }
            if (killed_) return;
        }
    } else {
        // Going back runs latest first, so where two tweens drive one property the earlier one
        // writes last and its value stands.
        for (std::size_t i = items_.size(); i-- > 0;) {
            const Item& item = items_[i];
            if (!item.tween) continue;
            const float s = item.start, span = item.tween->Span(), e = s + span;
            if (s <= from && e >= to) item.tween->NestedGoto(to <= s ? 0.f : std::clamp(to - s, 0.f, span), false, true);
        }
    }
}

void Sequence::RewindLoop() {
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->NestedRewind();
}

} // namespace engine::tween
