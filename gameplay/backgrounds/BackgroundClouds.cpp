/*
 * Fills a background layer with randomly spaced copies of cloud prefabs. Both GenerateClouds
 * methods go through layOut, which picks the template set, instantiates the clouds and hangs them
 * under the given parent. The regular kind ignores the returned list, while the endless kind keeps
 * it in _clouds, where its Update finds the clouds to wrap. Until GenerateClouds has run, that
 * Update has nothing to move.
 */
#include "gameplay/backgrounds/BackgroundClouds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/backgrounds/BackgroundSprites.h"

using engine::Vector3;

std::vector<engine::GameObject*> CloudGenerator::layOut(BackgroundColour::Colours timeOfDay, float endPoint,
                                                        engine::Transform* parentContainer,
                                                        const std::string& sortingLayerName) {
    // Any value other than DAWN or DUSK, MOON included, uses the night set.
    const Templates& set = timeOfDay == BackgroundColour::Colours::DAWN   ? CloudsDawn
                           : timeOfDay == BackgroundColour::Colours::DUSK ? CloudsDusk
                                                                          : CloudsNight;
    std::vector<engine::GameObject*> made;
    if (set.empty()) {
        engine::Log::Error("BackgroundClouds: " + name() + " has no cloud templates for its time of day");
        return made;
    }
    // Gaps that are not positive would never reach the end point.
    if (!(MinDistance > 0) || !(MaxDistance > 0)) {
        // The negated tests above also refuse NaN, which a plain "<= 0" would let through.
        engine::Log::Error("BackgroundClouds: " + name() + " needs positive MinDistance and MaxDistance; no clouds");
        return made;
    }
    const float z = transform().position().z;
    const int count = static_cast<int>(set.size());
    // Here x is a world coordinate, as SetPosition takes it below. With endPoint 50 and gaps drawn
    // as 12, 15 and 18, clouds land at 12, 27 and 45; the next gap of at least 10 passes 50 and
    // ends the loop.
    for (float x = engine::Random::Range(MinDistance, MaxDistance); x < endPoint;
         x += engine::Random::Range(MinDistance, MaxDistance)) {
        // The int arguments matter: the draw is used directly as an index, so it relies on the
        // integer Range leaving out its upper bound.
        const auto& prefab = set[static_cast<size_t>(engine::Random::Range(0, count))];
        const float y = engine::Random::Range(MinHeight, MaxHeight);
        const float scale = engine::Random::Range(0.5f, 0.8f);
        engine::GameObject* cloud = prefab ? engine::scene::Instantiate(*prefab) : nullptr;
        // An empty template slot leaves a hole in the row; the loop header still advances x, so
        // the other clouds keep their spacing.
        if (!cloud) continue;
        cloud->transform().SetPosition({x, y, z});
        cloud->transform().SetParent(parentContainer, true);
        // Scaling comes after parenting, so the factor applies to the local scale the cloud has
        // under its new parent.
        cloud->transform().SetLocalScale(cloud->transform().localScale() * scale);
        if (auto* sr = cloud->GetComponentInChildren<engine::render::SpriteRenderer>(true)) {
            sr->set_sortingLayerName(sortingLayerName);
            // Order -1 puts the cloud behind sprites of order 0 and up on the same sorting layer.
            sr->sortingOrder = -1;
        }
        made.push_back(cloud);
    }
    return made;
}

// Defined in this .cpp file, so it can only be instantiated from here, as both Register methods
// do.
template <class T>
void CloudGenerator::RegisterFields(engine::reflect::Type<T>& type) {
    type.Field("CloudsDawn", &CloudGenerator::CloudsDawn)
        .Field("CloudsNight", &CloudGenerator::CloudsNight)
        .Field("CloudsDusk", &CloudGenerator::CloudsDusk)
        .Field("Layer", &CloudGenerator::Layer)
        .Field("MinHeight", &CloudGenerator::MinHeight)
        .Field("MaxHeight", &CloudGenerator::MaxHeight)
        .Field("MinDistance", &CloudGenerator::MinDistance)
        .Field("MaxDistance", &CloudGenerator::MaxDistance);
}

void BackgroundClouds::GenerateClouds(BackgroundColour::Colours timeOfDay, float endPoint,
                                      engine::Transform* parentContainer, const std::string& sortingLayerName) {
    // The list is dropped because these clouds are never wrapped; from here on they move only with
    // their parent.
    layOut(timeOfDay, endPoint, parentContainer, sortingLayerName);
}

void BackgroundClouds::Register() {
    engine::reflect::Type<BackgroundClouds> type("BackgroundClouds");
    type.Base<engine::Behaviour>();
    RegisterFields(type);
}

void BackgroundCloudsEndless::GenerateClouds(BackgroundColour::Colours timeOfDay, float layerWidth,
                                             engine::Transform* parentContainer,
                                             const std::string& sortingLayerName) {
    _layerWidth = layerWidth;
    // Clouds are appended, so a second call would keep the earlier ones in the list and wrap them
    // by the new width.
    for (engine::GameObject* cloud : layOut(timeOfDay, layerWidth, parentContainer, sortingLayerName))
        _clouds.emplace_back(cloud);
}

void BackgroundCloudsEndless::Update() {
    auto* cam = engine::render::Camera::main();
    if (!cam) return;
    for (auto& ref : _clouds) {
        engine::GameObject* cloud = ref.get();
        if (!cloud) continue;
        const Vector3 p = cloud->transform().position();
        // The point tested lies 2 units right of the cloud's position, so it wraps only once that
        // point has left the view. With a width of 35.1, a cloud at x 10 goes to 47.1, that is 2
        // more than the width. Clouds wrap forward only; a camera moving back does not fetch them.
        if (cam->WorldToViewportPoint({p.x + 2, p.y, p.z}).x < 0)
            cloud->transform().SetPosition({p.x + 2 + _layerWidth, p.y, p.z});
    }
}

void BackgroundCloudsEndless::Register() {
    engine::reflect::Type<BackgroundCloudsEndless> type("BackgroundCloudsEndless");
    type.Base<engine::Behaviour>();
    RegisterFields(type);
}
