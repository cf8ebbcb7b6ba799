/*
 * Both factories register the new object with the current World's manager before returning it, so
 * callers never add it themselves.
 */
#include "engine/tween/Tweens.h"

namespace engine::tween {
SequencePtr Tweens::Sequence() {
    auto s = std::make_shared<tween::Sequence>();
    Manager().Add(s);
    return s;
}

TweenPtr Tweens::Start(std::unique_ptr<Tweener::Channel> channel, float duration) {
    auto t = std::make_shared<Tweener>(std::move(channel), duration);
    Manager().Add(t);
    return t;
}

} // namespace engine::tween
