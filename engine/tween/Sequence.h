#pragma once
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

// A timeline of tweens, intervals and callbacks. Build it in the frame it is made (before it
// first runs); a tween put into it leaves the manager and is driven by the sequence from then
// on. Tweens that start later capture their start values when the timeline reaches them.
// Callbacks run when the timeline passes their time going forwards. The sequence runs on
// linear time (SetEase does not apply to it).
class Sequence final : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    SequencePtr Append(TweenPtr tween);
    // At the start time of the item added last.
    SequencePtr Join(TweenPtr tween);
    // At `seconds` from the start of the timeline.
    SequencePtr Insert(float seconds, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(TweenCallback cb);
    SequencePtr InsertCallback(float seconds, TweenCallback cb);

protected:
    float LoopDuration() const override { return duration_; }
    void Render(float from, float to, bool fromStart, bool events) override;
    void RewindLoop() override;

private:
    struct Item {
        float start;
        TweenPtr tween;
        TweenCallback callback;
    };
    SequencePtr me() { return std::static_pointer_cast<Sequence>(self()); }
    bool CanChange(const char* operation) const;
    void Place(float start, TweenPtr tween, TweenCallback cb);

    std::vector<Item> items_;  // by start time, then by insertion
    float duration_ = 0;
    float lastStart_ = 0;
};

} // namespace engine::tween
