/*
 * Finds, checks and builds scene files, then tells the listeners. LoadScene and LoadSceneAdditive
 * only queue the work for the end of the frame; LoadSceneNow does it at once. It reads and checks
 * the file first, then swaps scenes, builds the objects with one shared context, resolves their
 * references and ends construction before the listeners run.
 */
#include "engine/scene/SceneManager.h"
#include "engine/core/Json.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/LoadContext.h"

#include <map>

namespace engine::scene {
namespace fs = std::filesystem;
namespace {

std::map<int, std::function<void(const std::string&)>>& Listeners() {
    static std::map<int, std::function<void(const std::string&)>> l;
    return l;
}

fs::path ScenePath(std::string_view name) { return Paths::AssetsDir() / "scenes" / (std::string(name) + ".json"); }

bool ValidName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

} // namespace

bool SceneManager::SceneExists(std::string_view name) {
    std::error_code ec;
    return ValidName(name) && fs::is_regular_file(ScenePath(name), ec);
}

void SceneManager::LoadScene(std::string_view name) {
    // The queued call may run after the caller's view has gone, so the lambda keeps its own
    // string.
    std::string n(name);
    World::Current().AtEndOfFrame([n] { LoadSceneNow(n, false); });
}

void SceneManager::LoadSceneAdditive(std::string_view name) {
    std::string n(name);
    World::Current().AtEndOfFrame([n] { LoadSceneNow(n, true); });
}

bool SceneManager::LoadSceneNow(std::string_view name, bool additive) {
    const std::string n(name);
    if (!ValidName(n)) {
        Log::Error("Scene '" + n + "' couldn't be loaded: not a scene name");
        return false;
    }
    const fs::path path = ScenePath(n);
    auto text = ReadFile(path);
    if (!text) {
        Log::Error("Scene '" + n + "' couldn't be loaded: " + path.string() + " not found");
        return false;
    }
    auto doc = ParseJson(*text);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("Scene '" + n + "' couldn't be loaded: " + path.string() + " is not a scene file");
        return false;
    }
    if (int clamped = ClampJsonNumbers(doc); clamped > 0)
        Log::Error("Scene '" + n + "': " + std::to_string(clamped) + " numbers out of range were clamped to +-" +
                   std::to_string(static_cast<long long>(MAX_SCENE_NUMBER)));
    World& w = World::Current();
    // The checks that can refuse the file have passed by now, so a refused file leaves the current
    // scenes in place.
    if (!additive)
        for (int h : w.LoadedScenes()) w.UnloadScene(h);
    const int handle = w.CreateScene(n);
    const int previousActive = w.ActiveScene();
    // BuildObject passes no scene on, so the new one is active while its objects are created; an
    // additive load then restores the earlier one.
    w.SetActiveScene(handle);
    w.BeginConstruction();
    LoadContext ctx(path.string());
    std::vector<GameObject*> roots;
    for (auto& entry : doc["objects"])
        if (GameObject* go = BuildObject(entry, ctx, nullptr)) roots.push_back(go);
    ctx.ResolveDeferred();
    if (additive) w.SetActiveScene(previousActive);
    w.EndConstruction(roots);
    // A copy, so a listener may add or remove listeners during the loop; one removed by an earlier
    // listener is still called this time.
    auto listeners = Listeners();
    for (auto& [id, l] : listeners) l(n);
    return true;
}

std::string SceneManager::GetActiveSceneName() {
    World& w = World::Current();
    return w.SceneName(w.ActiveScene());
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    static int next = 1;
    Listeners()[next] = std::move(listener);
    return next++;
}

void SceneManager::RemoveSceneLoadedListener(int id) { Listeners().erase(id); }

} // namespace engine::scene
