#pragma once
#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "framework/AbstractService.h"

namespace Brackenfold {

// The resource service (GameService::Resources): loads assets out of asset bundles. A bundle
// is the downloaded copy (persistent folder / "AssetBundles" / platform / name) when one
// exists, else the copy shipped with the app (shipped data folder / name). Loaded bundles
// stay cached for the run. Cache keys are the bundle name followed by the variant.
// Main thread only.
class GameResources : public AbstractService {
public:
    using Bundle = std::shared_ptr<engine::assets::AssetBundle>;
    template <class T>
    using AssetCallback = std::function<void(std::shared_ptr<T>)>;

    static constexpr const char* ASSET_BUNDLE_DIRECTORY = "AssetBundles";
    static constexpr const char* kSimulateAssetBundles = "SimulateAssetBundles";
    static constexpr const char* MISS_LINE = "_loaded Asset Bundles DOES NOT contain the asset bundle being requested: ";
    static constexpr const char* LOAD_ERROR = "COULDNT LOAD IN ASSET FROM BUNDLE ";
    static inline const std::vector<std::string> Symbols = {"GAME_RESOURCES"};

    // The suffix used when an operation is asked to use the variant.
    std::string Variant = ".1x";

    void Setup() override;

    // --- lookup and paths ---
    // Purges empty entries first; logs the miss line on a miss.
    bool CheckIfAssetBundleLoaded(const std::string& name, Bundle& bundle);
    // `overrideLocalPack` is ignored.
    std::filesystem::path PathToBundle(const std::string& name, bool overrideLocalPack = false) const;
    // The platform folder of downloaded bundles: "Mac" on macOS, "Android" elsewhere.
    static std::string Platform();
    bool CheckIfRemoteAssetBundleExists(const std::string& name) const;
    bool CheckIfLocalAssetBundleExists(const std::string& name) const;
    // Whether a downloaded or a shipped copy exists.
    bool AssetBundleExists(const std::string& name) const;
    bool IsSimulating() const { return false; }
    // The cache keys held now (empty entries included until the next lookup purges them).
    std::vector<std::string> CachedKeys() const;

    // --- single assets ---
    // The bundle's asset of that name and type; none when the bundle cannot be loaded or lacks it.
    template <class T>
    std::shared_ptr<T> Load(const std::string& bundleName, const std::string& assetName, const std::string& variant,
                            bool overrideLocalPack = false) {
        (void)overrideLocalPack;
        Bundle bundle = Obtain(bundleName + variant);
        return bundle ? bundle->LoadAsset<T>(assetName) : nullptr;
    }
    template <class T, std::same_as<bool> B>
    std::shared_ptr<T> Load(const std::string& bundleName, const std::string& assetName, B useVariant,
                            bool overrideLocalPack = false) {
        return Load<T>(bundleName, assetName, useVariant ? Variant : std::string(), overrideLocalPack);
    }

    // Calls back before it returns: with the asset, or with none when the bundle lacks it.
    // When the bundle cannot be loaded it logs the error and never calls back.
    template <class T>
    void LoadAsync(const std::string& bundleName, const std::string& assetName, const std::string& variant,
                   AssetCallback<T> callback) {
        StartCoroutine(LoadAsyncRoutine<T>(bundleName, assetName, variant, std::move(callback)));
    }
    template <class T, std::same_as<bool> B>
    void LoadAsync(const std::string& bundleName, const std::string& assetName, B useVariant,
                   AssetCallback<T> callback) {
        LoadAsync<T>(bundleName, assetName, useVariant ? Variant : std::string(), std::move(callback));
    }

    // Whether the bundle (no variant) holds an asset of that name, of any type.
    bool AssetExists(const std::string& bundleName, const std::string& assetName);

    // --- whole bundles (bare names) ---
    // Looks the bundle up now, loads it a frame later, then calls `completedLoading` (when
    // given) whether or not the load succeeded.
    void PreloadAssetBundle(const std::string& name, std::function<void()> completedLoading = {});

    // Every asset of the type, in the bundle's order; none without the bundle. The bundle is
    // closed afterwards (the assets handed out stay valid).
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> GetAllAssetsInBundle(const std::string& name) {
        Bundle bundle = Obtain(name);
        if (!bundle) return std::nullopt;
        engine::Log::Info("Bundle: " + bundle->Name());
        engine::Log::Info(std::string("What is type ") + typeid(T).name());
        auto assets = bundle->LoadAllAssets<T>();
        engine::Log::Info(std::to_string(assets.size()));
        bundle->Unload();
        return assets;
    }

    // The last asset of the type in the bundle's order; none (logged) without the bundle.
    template <class T>
    std::shared_ptr<T> GetFirstAsset(const std::string& name) {
        Bundle bundle = Obtain(name);
        if (!bundle) {
            engine::Log::Error(LOAD_ERROR + name);
            return nullptr;
        }
        auto assets = bundle->LoadAllAssets<T>();
        std::shared_ptr<T> result = assets.empty() ? nullptr : assets.back();
        bundle->Unload();
        return result;
    }

    // A frame later, every asset of the type (or none without the bundle); the bundle stays open.
    template <class T>
    void GetAllAssetsInBundleAsync(const std::string& name,
                                   std::function<void(std::optional<std::vector<std::shared_ptr<T>>>)> callback) {
        StartCoroutine(AllAssetsRoutine<T>(name, std::move(callback)));
    }

    // GetFirstAsset, calling back before it returns.
    template <class T>
    void GetFirstAssetAsync(const std::string& name, AssetCallback<T> callback) {
        StartCoroutine(FirstAssetRoutine<T>(name, std::move(callback)));
    }

    // --- scenes ---
    // LoadSceneAsync with the variant `Variant` when `useVariant` is set, else none.
    void LoadScene(const std::string& bundleName, const std::string& sceneName, bool isAdditive, bool useVariant,
                   bool overrideLocalPack = false);
    // Obtains bundle + variant at once; without it logs "Could not load <scene> from <bundle>".
    // With it the engine loads the scene by name at the end of the frame, added to the open
    // scenes or replacing them; the routine does not wait for the load.
    void LoadSceneAsync(const std::string& bundleName, const std::string& sceneName, const std::string& variant,
                        bool isAdditive, bool overrideLocalPack = false);

    // Whether bundle + variant is cached, or its file (the bare name's location with the
    // variant appended) loads; nothing is cached by the check.
    bool CheckIfAssetVariantExists(const std::string& bundleName, const std::string& variant);

    // --- release ---
    void Unload();
    void Unload(const std::string& name);
    // Closes the bundle but keeps the assets already loaded; the entry is purged at the next lookup.
    void UnloadUnsuedAssets(const std::string& name);

private:
    // The cached bundle under `key`, loading and caching the file on a miss (a failed load
    // too: the empty entry is purged at the next lookup, so the next request tries again).
    Bundle Obtain(const std::string& key);
    // The downloaded copy when it opens, else the shipped one (a damaged download is logged).
    Bundle OpenBundle(const std::string& name) const;

    template <class T>
    engine::Coroutine LoadAsyncRoutine(std::string bundleName, std::string assetName, std::string variant,
                                       AssetCallback<T> callback) {
        Bundle bundle = Obtain(bundleName + variant);
        if (bundle) {
            std::shared_ptr<T> asset = bundle->LoadAsset<T>(assetName);
            if (callback) callback(std::move(asset));
        } else {
            engine::Log::Error(LOAD_ERROR + bundleName + " " + assetName);
        }
        co_await engine::NextFrame();
    }

    template <class T>
    engine::Coroutine AllAssetsRoutine(std::string name,
                                       std::function<void(std::optional<std::vector<std::shared_ptr<T>>>)> callback) {
        Bundle cached;
        CheckIfAssetBundleLoaded(name, cached);
        co_await engine::NextFrame();
        Bundle bundle = Obtain(name);
        if (!callback) co_return;
        if (bundle) callback(bundle->LoadAllAssets<T>());
        else callback(std::nullopt);
    }

    template <class T>
    engine::Coroutine FirstAssetRoutine(std::string name, AssetCallback<T> callback) {
        std::shared_ptr<T> asset = GetFirstAsset<T>(name);
        if (callback) callback(std::move(asset));
        co_await engine::NextFrame();
    }

    engine::Coroutine PreloadRoutine(std::string name, std::function<void()> completedLoading);
    engine::Coroutine LoadSceneRoutine(std::string bundleName, std::string sceneName, std::string variant, bool isAdditive);

    std::map<std::string, Bundle> _loadedAssetBundles;
    std::vector<std::string> _currentAssetBundles;
    std::vector<std::string> _assetPacksRequested;
};

} // namespace Brackenfold
