#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
namespace assets { struct Prefab; }
}

namespace engine::scene {

class LoadContext;

// Scenes are JSON files assets/scenes/<Name>.json:
//   {"objects": [ {"id": 1, "name": "Hero", "tag": "Hero", "layer": "Hero", "active": true,
//                  "position": [x, y, z], "rotation": z | [x, y, z], "scale": [x, y, z] | s,
//                  "template": "Prefabs/Coin",            (optional: an instance of a template)
//                  "components": [ {"type": "HeroController", "id": 2, "enabled": true,
//                                   "MaxSpeed": 6, "camera": {"ref": 5}, "sprite": "Sprites/hero"} ],
//                  "children": [ ... ] } ]}
// Component entries name their fields directly; "type", "id" and "enabled" are reserved.
// A template instance's component entries override the fields of the template's component of
// the same type, or add a new component.
class SceneManager final {
public:
    // Replaces the loaded scenes at the end of this frame (persistent objects stay).
    static void LoadScene(std::string_view name);
    static void LoadSceneAdditive(std::string_view name);
    // At once; false (and an error line) when the scene is missing or unreadable, and then
    // the current scenes stay.
    static bool LoadSceneNow(std::string_view name, bool additive = false);
    static bool SceneExists(std::string_view name);
    static std::string GetActiveSceneName();
    // Called after a scene has loaded and its objects have woken.
    static int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    static void RemoveSceneLoadedListener(int id);
};

// Builds one object entry (and its children) during construction; null on a bad entry.
GameObject* BuildObject(const nlohmann::json& entry, LoadContext& ctx, GameObject* parent, int depth = 0);
// The registered state of an object tree in the scene format (ids are instance ids).
nlohmann::json SerializeObject(const GameObject& go);

GameObject* Instantiate(const assets::Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const assets::Prefab& prefab, Vector3 position, Transform* parent = nullptr);
// Loads the template by resource path; null (and a log line) when missing.
GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);

} // namespace engine::scene
