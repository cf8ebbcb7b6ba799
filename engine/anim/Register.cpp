/*
 * Makes the animation module known to the engine: the Animator to reflection, clips and
 * controllers to the asset decoders, and the sprite and colour accessors to PropertyHooks.
 */
#include "engine/anim/Register.h"
#include "engine/core/Json.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RenderHooks.h"
#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"

namespace engine::anim {
namespace {

template <class T>
std::shared_ptr<T> Decode(const assets::DecodeInput& in, const char* what) {
    auto j = engine::ParseJson(std::string_view(in.bytes.data(), in.bytes.size()));
    // Malformed JSON comes back as a discarded value, so it is caught here, before FromJson would
    // see it.
    if (j.is_discarded()) {
        Log::Error(std::string(what) + " '" + in.name + "': not valid JSON");
        return nullptr;
    }
    return T::FromJson(j, in.name);
}

} // namespace

void Register() {
    reflect::Type<Animator>("Animator")
        .Base<Behaviour>()
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
    assets::Decoders::Register<AnimationClip>(
        {".json"}, [](const assets::DecodeInput& in) { return Decode<AnimationClip>(in, "Animation clip"); });
    // Clips and controllers share the .json extension, so the type asked for, not the file name,
    // picks the decoder.
    assets::Decoders::Register<AnimatorController>(
        {".json"}, [](const assets::DecodeInput& in) { return Decode<AnimatorController>(in, "Animator controller"); });
    RegisterRenderHooks();
}

} // namespace engine::anim
