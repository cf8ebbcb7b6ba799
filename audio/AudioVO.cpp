/*
 * Places a play's source in the world: both setters move it at once and mark the record
 * positional, and UpdateSource, called repeatedly, keeps it on the followed transform.
 */
#include "audio/AudioVO.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

#include <sstream>

void AudioVO::SetInWorldSpace(engine::Vector3 position) {
    if (auto* s = Source.get()) s->transform().SetPosition(position);
    WorldSpace = true;
}

void AudioVO::SetInWorldSpace(engine::Transform& transform) {
    WorldTransform = &transform;
    if (auto* s = Source.get()) s->transform().SetPosition(transform.position());
    WorldSpace = true;
}

void AudioVO::UpdateSource() {
    if (!WorldSpace) return;
    auto* target = WorldTransform.get();
    auto* s = Source.get();
    // Without a target the source stays where it was last put.
    if (target && s) s->transform().SetPosition(target->position());
}

std::string AudioVO::ToString() const {
    std::ostringstream out;
    // A stream prints a bool as 1 or 0 by default.
    auto b = [](bool v) { return v ? "True" : "False"; };
    out << "ClipName: " << ClipName << ", Volume: " << Volume << ", Delay: " << Delay << ", FadeTime: " << FadeTime
        << ", Loop: " << b(Loop) << ", Available: " << b(Available);
    return out.str();
}
