#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Type.h"
#include "gameplay/backgrounds/BackgroundColour.h"

namespace engine { class Transform; }

// The cloud fields and the layout both cloud generators share. Clouds are laid out along x
// from the layer's start at random gaps, heights and sizes, behind the layer's tiles.
class CloudGenerator : public engine::Behaviour {
public:
    using Templates = std::vector<std::shared_ptr<engine::assets::Prefab>>;

    Templates CloudsDawn;
    Templates CloudsNight;
    Templates CloudsDusk;
    std::string Layer;  // not used: the scroller passes its tiles' sorting layer
    float MinHeight = 3.5f;
    float MaxHeight = 10;
    float MinDistance = 10;
    float MaxDistance = 20;

protected:
    // Instantiates clouds from x = one gap up to `endPoint`; the clouds made, in order.
    std::vector<engine::GameObject*> layOut(BackgroundColour::Colours timeOfDay, float endPoint,
                                            engine::Transform* parentContainer, const std::string& sortingLayerName);
    template <class T>
    static void RegisterFields(engine::reflect::Type<T>& type);
};

// Clouds of a regular layer: laid out once up to the stage end.
class BackgroundClouds final : public CloudGenerator {
public:
    void GenerateClouds(BackgroundColour::Colours timeOfDay, float endPoint, engine::Transform* parentContainer,
                        const std::string& sortingLayerName);

    static void Register();
};

// Clouds of an endless layer: laid out over one layer width and wrapped forward as each
// leaves the screen on the left.
class BackgroundCloudsEndless final : public CloudGenerator {
public:
    std::vector<engine::Ref<engine::GameObject>> _clouds;
    float _layerWidth = 0;

    void GenerateClouds(BackgroundColour::Colours timeOfDay, float layerWidth, engine::Transform* parentContainer,
                        const std::string& sortingLayerName);
    void Update() override;

    static void Register();
};
