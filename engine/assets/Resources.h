#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Decoders.h"

namespace engine::assets {

// Plain text or bytes shipped as a resource (.txt, .json, .csv, .html, .bytes).
struct TextAsset {
    std::string name;
    std::string text;
};

// A template (prefab): one object tree in the scene file format, instantiated by
// scene::Instantiate.
struct Prefab {
    std::string path;
    nlohmann::json root;  // the object entry
};

// Resources by path under assets/Resources, without extension ("UI/UIConfig"). Loaded
// assets stay cached for the run (until UnloadUnusedAssets). Missing or undecodable assets
// answer null; callers log with their own context.
class Resources final {
public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadRaw(std::type_index(typeid(T)), path, Decoders::Extensions<T>(),
                                                   [](const DecodeInput& in) { return std::shared_ptr<void>(Decoders::Decode<T>(in)); }));
    }
    // Every asset of the type directly inside the folder, sorted by name.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& p : ListFolder(folder, Decoders::Extensions<T>()))
            if (auto a = Load<T>(p)) out.push_back(std::move(a));
        return out;
    }
    // The resource path an asset was loaded from (empty for assets made in code).
    static std::string PathOf(const void* asset);
    static std::filesystem::path Root();
    // Drops cached assets that nothing else holds.
    static void UnloadUnusedAssets();
    static void ClearCache();

private:
    using DecodeFn = std::shared_ptr<void> (*)(const DecodeInput&);
    static std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path,
                                         const std::vector<std::string>& extensions, DecodeFn decode);
    static std::vector<std::string> ListFolder(std::string_view folder, const std::vector<std::string>& extensions);
};

// Registers the decoders of TextAsset and Prefab.
void RegisterCoreAssets();

} // namespace engine::assets
