/*
 * Stores an Object as instance id, slot and generation instead of a pointer, so a key still
 * compares after its Object is destroyed.
 */
#include "engine/tween/TweenKey.h"

namespace engine::tween {

TweenKey::TweenKey(const Object* object) {
    // Null leaves the key empty.
    if (!object) return;
    kind_ = Kind::Object;
    number_ = object->GetInstanceID();
    slot_ = object->HandleSlot();
    generation_ = object->HandleGeneration();
}

Object* TweenKey::object() const {
    return kind_ == Kind::Object ? Object::Resolve(slot_, generation_) : nullptr;
}

bool TweenKey::operator==(const TweenKey& other) const {
    if (kind_ != other.kind_) return false;
    if (kind_ == Kind::Text) return text_ == other.text_;
    return number_ == other.number_;
}

} // namespace engine::tween
