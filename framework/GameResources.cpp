/*
 * Finds bundle files, opens them and keeps the open ones in a map by key. Most requests go through
 * Obtain, which asks CheckIfAssetBundleLoaded first and falls back to OpenBundle, storing whatever
 * comes out. An entry may therefore be null after a failed load, or closed after its bundle was
 * unloaded; both count as empty and are dropped at the next lookup. Code that reads the map
 * directly has to allow for such entries.
 */
#include "framework/GameResources.h"

#include "engine/scene/SceneManager.h"

#include "engine/core/Files.h"
#include "engine/platform/AppFacts.h"

#include <algorithm>
#include <cctype>

namespace Brackenfold {
namespace fs = std::filesystem;
namespace {

// Covers both kinds of dead entry: null after a failed load, and a bundle that has been closed
// since it was cached.
bool IsEmpty(const GameResources::Bundle& bundle) { return !bundle || !bundle->IsLoaded(); }

bool FileExists(const fs::path& path) {
    // With an error code the check does not throw on a file system error; it just answers false,
    // as it does for a folder.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

void GameResources::Setup() {
    _loadedAssetBundles.clear();
    _currentAssetBundles.clear();
    _assetPacksRequested.clear();
}

bool GameResources::CheckIfAssetBundleLoaded(const std::string& name, Bundle& bundle) {
    _currentAssetBundles.clear();
    // Purging before the search means that a hit is an open bundle, and that a bundle closed
    // earlier is reported as a miss and loaded again.
    std::erase_if(_loadedAssetBundles, [](const auto& entry) { return IsEmpty(entry.second); });
    if (auto it = _loadedAssetBundles.find(name); it != _loadedAssetBundles.end()) {
        bundle = it->second;
        return true;
    }
    engine::Log::Info(MISS_LINE + name);
    // Records the keys still cached at the time of a miss; after a hit the list stays empty,
    // because it was cleared on entry.
    for (const auto& [key, cached] : _loadedAssetBundles) _currentAssetBundles.push_back(key);
    bundle = nullptr;
    return false;
}

fs::path GameResources::PathToBundle(const std::string& name, bool) const {
    fs::path downloaded = engine::Paths::PersistentDataDir() / ASSET_BUNDLE_DIRECTORY / Platform() / name;
    if (FileExists(downloaded)) return downloaded;
    // The shipped path is returned without a check, so callers must test whether the file exists.
    return engine::Paths::StreamingAssetsDir() / name;
}

std::string GameResources::Platform() {
    return std::string(engine::platform::AppFacts::PlatformName()) == "macOS" ? "Mac" : "Android";
}

bool GameResources::CheckIfRemoteAssetBundleExists(const std::string& name) const {
    return FileExists(engine::Paths::PersistentDataDir() / ASSET_BUNDLE_DIRECTORY / Platform() / name);
}

bool GameResources::CheckIfLocalAssetBundleExists(const std::string& name) const {
    return FileExists(engine::Paths::StreamingAssetsDir() / name);
}

bool GameResources::AssetBundleExists(const std::string& name) const {
    return CheckIfRemoteAssetBundleExists(name) || CheckIfLocalAssetBundleExists(name);
}

std::vector<std::string> GameResources::CachedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, bundle] : _loadedAssetBundles) keys.push_back(key);
    return keys;
}

GameResources::Bundle GameResources::OpenBundle(const std::string& name) const {
    const fs::path downloaded = engine::Paths::PersistentDataDir() / ASSET_BUNDLE_DIRECTORY / Platform() / name;
    const fs::path shipped = engine::Paths::StreamingAssetsDir() / name;
    if (FileExists(downloaded)) {
        // An existing download can still fail to open. The shipped copy is then tried if there is
        // one, so a broken download does not hide a working bundle.
        if (Bundle bundle = engine::assets::AssetBundle::LoadFromFile(downloaded)) return bundle;
        if (!FileExists(shipped)) return nullptr;
        engine::Log::Error("The downloaded bundle " + name + " could not be opened; the shipped one is used");
    }
    return engine::assets::AssetBundle::LoadFromFile(shipped);
}

GameResources::Bundle GameResources::Obtain(const std::string& key) {
    Bundle bundle;
    if (!CheckIfAssetBundleLoaded(key, bundle)) {
        bundle = OpenBundle(key);
        // A failed load is stored as null too; the purge in the next lookup removes it, which lets
        // a later request try the file again.
        _loadedAssetBundles[key] = bundle;
    }
    return IsEmpty(bundle) ? nullptr : bundle;
}

bool GameResources::AssetExists(const std::string& bundleName, const std::string& assetName) {
    Bundle bundle = Obtain(bundleName);
    if (!bundle) return false;
    const std::string wanted = Lower(assetName);
    for (const std::string& entry : bundle->AssetNames()) {
        fs::path stored(Lower(entry));
        // Four spellings match, ignoring case. An entry "Assets/Audio/Bell.ogg" is found by its
        // full path, by "bell.ogg", by "assets/audio/bell" and by "bell", but not by a partial
        // path such as "audio/bell".
        if (stored.string() == wanted || stored.filename().string() == wanted ||
            (stored.parent_path() / stored.stem()).string() == wanted || stored.stem().string() == wanted)
            return true;
    }
    return false;
}

void GameResources::PreloadAssetBundle(const std::string& name, std::function<void()> completedLoading) {
    StartCoroutine(PreloadRoutine(name, std::move(completedLoading)));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the wait.
engine::Coroutine GameResources::PreloadRoutine(std::string name, std::function<void()> completedLoading) {
    Bundle bundle;
    const bool found = CheckIfAssetBundleLoaded(name, bundle);
    co_await engine::NextFrame();
    if (!found) {
        // Looks again because another request may have loaded the bundle during the frame of
        // waiting; opening it twice would replace the cached one. Searching the map directly also
        // avoids a second miss line in the log.
        auto it = _loadedAssetBundles.find(name);
        if (it == _loadedAssetBundles.end() || IsEmpty(it->second))
            _loadedAssetBundles[name] = OpenBundle(name);
    }
    if (completedLoading) completedLoading();
}

bool GameResources::CheckIfAssetVariantExists(const std::string& bundleName, const std::string& variant) {
    Bundle cached;
    if (CheckIfAssetBundleLoaded(bundleName + variant, cached)) return true;
    fs::path file = PathToBundle(bundleName);
    // += appends to the file name without a separator, so "ui" with ".1x" becomes "ui.1x" in the
    // folder where the bare "ui" was found.
    file += variant;
    if (!FileExists(file)) return false;
    Bundle probe = engine::assets::AssetBundle::LoadFromFile(file);
    // Must be read before Unload, since a closed bundle counts as empty and the answer would
    // always be false.
    const bool loaded = !IsEmpty(probe);
    if (probe) probe->Unload();
    return loaded;
}

void GameResources::Unload() {
    for (auto& [key, bundle] : _loadedAssetBundles)
        if (bundle) bundle->Unload();
    _loadedAssetBundles.clear();
}

void GameResources::Unload(const std::string& name) {
    if (std::find(_assetPacksRequested.begin(), _assetPacksRequested.end(), name) != _assetPacksRequested.end())
        return;
    auto it = _loadedAssetBundles.find(name);
    if (it == _loadedAssetBundles.end()) return;
    if (it->second) it->second->Unload();
    _loadedAssetBundles.erase(it);
}

void GameResources::UnloadUnsuedAssets(const std::string& name) {
    auto it = _loadedAssetBundles.find(name);
    if (it != _loadedAssetBundles.end() && it->second) it->second->Unload();
}

void GameResources::LoadScene(const std::string& bundleName, const std::string& sceneName, bool isAdditive,
                              bool useVariant, bool overrideLocalPack) {
    // With the default Variant, a request for bundle "levels" with useVariant set opens
    // "levels.1x".
    LoadSceneAsync(bundleName, sceneName, useVariant ? Variant : std::string(), isAdditive, overrideLocalPack);
}

void GameResources::LoadSceneAsync(const std::string& bundleName, const std::string& sceneName,
                                   const std::string& variant, bool isAdditive, bool /*overrideLocalPack*/) {
    StartCoroutine(LoadSceneRoutine(bundleName, sceneName, variant, isAdditive));
}

engine::Coroutine GameResources::LoadSceneRoutine(std::string bundleName, std::string sceneName, std::string variant,
                                                  bool isAdditive) {
    // The returned pointer is dropped at once; the cache entry is what keeps the bundle open until
    // the engine loads the scene.
    if (!Obtain(bundleName + variant)) {
        engine::Log::Error("Could not load " + sceneName + " from " + bundleName);
        co_await engine::NextFrame();
        co_return;
    }
    if (isAdditive) engine::scene::SceneManager::LoadSceneAdditive(sceneName);
    else engine::scene::SceneManager::LoadScene(sceneName);
}

} // namespace Brackenfold
