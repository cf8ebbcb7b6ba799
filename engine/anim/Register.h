#pragma once

namespace engine::anim {
// Registers the Animator component and the decoders of clips and controllers (.json).
void Register();
}
