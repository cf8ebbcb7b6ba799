/*
 * Describes the render components to the reflection layer by pairing text names with enum values
 * and with pointers to members. Register runs once through the sprite decoder, the enums, then the
 * component types, with Renderer ahead of the five types that name it as their base. The names are
 * separate strings, so renaming a C++ member leaves the registered name as it was.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {

void Register() {
    using reflect::EnumNames;
    using reflect::Type;
    RegisterSpriteAssets();
    // Of these three, DrawCamera gives only SolidColor a background fill; Depth and Nothing both
    // draw over what is already there.
    EnumNames::Register<CameraClearFlags>(
        {{"SolidColor", CameraClearFlags::SolidColor}, {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing}});
    EnumNames::Register<SpriteDrawMode>({{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}});
    // Each name is paired with its own value, so the order of the pairs carries no meaning. A new
    // enumerator needs its own pair here to be known by name.
    EnumNames::Register<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                                     {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                                     {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                                     {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                                     {"LowerRight", TextAnchor::LowerRight}});
    EnumNames::Register<TextAlignment>(
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});

    // These are plain fields, so a write runs no camera code. That is enough for depth, clearFlags
    // and cullingMask, which the render system reads afresh while drawing each frame.
    Type<Camera>("Camera")
        .Base<Behaviour>()
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask);

    // The layer name goes through its setter because a new name must also reset the cached layer
    // index; writing the string alone would keep sorting by the old layer. The order has no cache
    // and is read whenever a key is built, so it can be a plain field. The colour uses accessors
    // because it sits inside the private Material.
    Type<Renderer>("Renderer")
        .Base<Behaviour>()
        .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::set_sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property("materialColor", &Renderer::materialColor, &Renderer::set_materialColor);

    // Sorting and material entries are not repeated here or in the types below; they are
    // registered once, on the Renderer base.
    Type<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);

    Type<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);

    // Clear is registered as a method, so it can be reached by name alongside the data fields.
    Type<TrailRenderer>("TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting)
        .Method("Clear", &TrailRenderer::Clear);

    // Play and Emit are the two actions offered by name; the rest are settings held in plain
    // fields.
    Type<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("shapeScale", &ParticleSystem::shapeScale)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed)
        .Field("sprite", &ParticleSystem::sprite)
        .Method("Play", &ParticleSystem::Play)
        .Method("Emit", &ParticleSystem::Emit);

    // anchor and alignment use the enum names registered above, so both enums need to stay in this
    // function's list.
    Type<TextMesh>("TextMesh")
        .Base<Renderer>()
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("richText", &TextMesh::richText);
}

} // namespace engine::render
