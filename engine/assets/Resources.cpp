/*
 * Turns resource paths into typed assets and keeps one shared copy per type and path. Load passes
 * the type's extensions and decoder to LoadRaw, which asks the cache, then the disk, then the
 * decoder; LoadAll takes its paths from ListFolder and goes the same way. All calls share one
 * process-wide cache without a lock, so they must not overlap between threads. A type has no
 * extensions until its decoder is registered, and loads as null until then.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Json.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <optional>
#include <set>

namespace engine::assets {
namespace fs = std::filesystem;
namespace {

// The type is part of the key because one path can be loaded as several types: "a/b" backed by a
// .json file is one entry as TextAsset and another as Prefab.
struct Cache {
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> byKey;
    // Reverse lookup for PathOf, keyed by the asset's address. An entry has to go together with
    // its asset, or a later object at the same address would be given the old path.
    std::map<const void*, std::string> paths;
    // Files that were there but did not read or decode: not tried again (a large junk file
    // would otherwise be parsed at every use).
    std::set<std::pair<std::type_index, std::string>> failed;
};

Cache& C() {
    static Cache c;
    return c;
}

std::vector<char> ReadBytes(const fs::path& p, bool& ok) {
    std::optional<std::string> text = ReadFile(p);
    ok = text.has_value();
    if (!ok) return {};
    return std::vector<char>(text->begin(), text->end());
}

} // namespace

fs::path Resources::Root() { return engine::Paths::AssetsDir() / "Resources"; }

std::shared_ptr<void> Resources::LoadRaw(std::type_index type, std::string_view path,
                                         const std::vector<std::string>& extensions, DecodeFn decode) {
    std::string key(path);
    // Any ".." is refused, even inside a name such as "a..b", so that a path cannot climb out of
    // Root().
    if (key.empty() || key.find("..") != std::string::npos) return nullptr;
    Cache& c = C();
    if (auto it = c.byKey.find({type, key}); it != c.byKey.end()) return it->second;
    if (c.failed.count({type, key})) return nullptr;
    bool found = false;
    for (const auto& ext : extensions) {
        fs::path file = Root() / (key + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        found = true;
        bool ok = false;
        std::vector<char> bytes = ReadBytes(file, ok);
        if (!ok) continue;
        DecodeInput in{key, ext, bytes};
        std::shared_ptr<void> asset = decode(in);
        if (!asset) continue;
        c.byKey[{type, key}] = asset;
        c.paths[asset.get()] = key;
        return asset;
    }
    // Only files that were present count as failures. A path with no file is looked up on disk
    // again at each call, so a file added later is found, while a failed one stays null until
    // ClearCache.
    if (found) c.failed.insert({type, key});
    return nullptr;
}

// Returns paths that can go straight back into LoadRaw: the folder, a slash and the file name
// without its extension. Subfolders are not entered, and a missing folder gives an empty list.
std::vector<std::string> Resources::ListFolder(std::string_view folder, const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    fs::path dir = Root() / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        std::string rel = std::string(folder);
        if (!rel.empty() && rel.back() != '/') rel += '/';
        rel += e.path().stem().string();
        // Two files that differ just in extension share one resource path, so jump.wav and
        // jump.ogg give a single "jump".
        if (std::find(out.begin(), out.end(), rel) == out.end()) out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Resources::PathOf(const void* asset) {
    auto it = C().paths.find(asset);
    return it == C().paths.end() ? std::string() : it->second;
}

void Resources::UnloadUnusedAssets() {
    Cache& c = C();
    for (auto it = c.byKey.begin(); it != c.byKey.end();) {
        // A count of 1 means the cache holds the last reference. The path entry goes first, since
        // its key is the address read from the asset that the next line releases.
        if (it->second.use_count() == 1) {
            c.paths.erase(it->second.get());
            it = c.byKey.erase(it);
        } else {
            ++it;
        }
    }
}

// Assets still held elsewhere stay alive, but PathOf no longer knows them and the next load makes
// a new copy. Clearing the failures lets repaired files be tried again.
void Resources::ClearCache() {
    C().failed.clear();
    C().byKey.clear();
    C().paths.clear();
}

void RegisterCoreAssets() {
    Decoders::Register<TextAsset>({".txt", ".json", ".csv", ".tsv", ".html", ".xml", ".bytes"},
                                  [](const DecodeInput& in) {
                                      auto t = std::make_shared<TextAsset>();
                                      auto slash = in.name.find_last_of('/');
                                      t->name = slash == std::string::npos ? in.name : in.name.substr(slash + 1);
                                      t->text.assign(in.bytes.begin(), in.bytes.end());
                                      return t;
                                  });
    Decoders::Register<Prefab>({".json"}, [](const DecodeInput& in) -> std::shared_ptr<Prefab> {
        auto j = ParseJson(std::string_view(in.bytes.data(), in.bytes.size()));
        if (j.is_discarded() || !j.is_object()) {
            Log::Error(in.name + ": template is not valid JSON");
            return nullptr;
        }
        // Clamping comes before the root is copied out below, so the prefab receives the limited
        // numbers.
        if (int clamped = ClampJsonNumbers(j); clamped > 0)
            Log::Error(in.name + ": " + std::to_string(clamped) + " numbers out of range were clamped to +-" +
                       std::to_string(static_cast<long long>(MAX_SCENE_NUMBER)));
        auto p = std::make_shared<Prefab>();
        p->path = in.name;
        // Accepts three layouts: an entry under "object", an "objects" array with exactly one
        // element, or the document itself as the entry.
        if (j.contains("object")) p->root = j["object"];
        else if (j.contains("objects") && j["objects"].is_array() && j["objects"].size() == 1) p->root = j["objects"][0];
        else p->root = j;
        if (!p->root.is_object()) {
            Log::Error(in.name + ": template holds no object");
            return nullptr;
        }
        return p;
    });
}

} // namespace engine::assets
