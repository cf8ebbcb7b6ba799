#pragma once
#include <memory>
#include <type_traits>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine::tween {

// The current World's tweens: factories and kill/pause by target or id. Main thread only.
class Tweens final {
public:
    static TweenManager& Manager() { return World::Current().GetSubsystem<TweenManager>(); }

    // An empty, playing sequence.
    static SequencePtr Sequence();

    // A tween of any float, int, Vector2, Vector3 or Color from get() to `end` over `duration`
    // seconds, written through set(value). No target unless SetTarget is called: lambdas that
    // reach an Object should hold a Ref, or the tween should target that Object so that it
    // stops when the Object is destroyed.
    template <class Get, class Set>
    static TweenPtr To(Get get, Set set, std::decay_t<std::invoke_result_t<Get&>> end, float duration) {
        using V = std::decay_t<std::invoke_result_t<Get&>>;
        static_assert(std::is_invocable_v<Set&, V>, "the setter must take the getter's type");
        return Start(std::make_unique<ValueChannel<V, Get, Set>>(std::move(get), std::move(set), end), duration);
    }

    static void SetCapacity(int tweens, int sequences) { Manager().SetCapacity(tweens, sequences); }
    static int Kill(const TweenKey& targetOrId, bool complete = false) { return Manager().Kill(targetOrId, complete); }
    static int KillTweensOf(const TweenKey& target, bool complete = false) { return Manager().Kill(target, complete); }
    static int Complete(const TweenKey& targetOrId) { return Manager().Complete(targetOrId); }
    static int Pause(const TweenKey& targetOrId) { return Manager().Pause(targetOrId); }
    static int Play(const TweenKey& targetOrId) { return Manager().Play(targetOrId); }
    static bool IsTweening(const TweenKey& targetOrId) { return Manager().IsTweening(targetOrId); }
    static int KillAll(bool complete = false) { return Manager().KillAll(complete); }
    static int PauseAll() { return Manager().PauseAll(); }
    static int PlayAll() { return Manager().PlayAll(); }

private:
    static TweenPtr Start(std::unique_ptr<Tweener::Channel> channel, float duration);
};

} // namespace engine::tween
