#pragma once
#include "engine/assets/Decoders.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

struct zip;

namespace engine::assets {

// A zip file of assets, each stored under its name with the extension of its type
// ("click.wav", "ui/panel.json"). An asset is found by its path or file name, with or
// without the extension, ignoring case, among the entries whose extension the type's
// decoder takes (engine::assets::Decoders). Main thread only.
class AssetBundle final {
public:
    // The most one entry may hold once inflated; larger entries are refused with a log line.
    static constexpr size_t MAX_ENTRY_BYTES = 64u * 1024 * 1024;

    // Null, with a log line, when the file is missing or not a readable zip file.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // The file name of the bundle ("sounds").
    const std::string& Name() const { return name_; }
    // The stored names, in the bundle's order (directories left out).
    const std::vector<std::string>& AssetNames() const { return entries_; }
    bool IsLoaded() const { return archive_ != nullptr; }

    // The asset of that name and type, decoded once and shared by later calls; null with
    // a log line when the bundle lacks it, is unloaded, or the data does not decode.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::static_pointer_cast<T>(
            LoadAssetAs(name, std::type_index(typeid(T)), Decoders::Extensions<T>(), &DecodeAs<T>));
    }

    // Every asset of the type, in the bundle's order; those that fail to decode are left out.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& asset : LoadAllAs(std::type_index(typeid(T)), Decoders::Extensions<T>(), &DecodeAs<T>)) {
            out.push_back(std::static_pointer_cast<T>(asset));
        }
        return out;
    }

    // The raw bytes of one stored entry by its exact name; nullopt with a log line if absent.
    std::optional<std::vector<char>> ReadEntry(std::string_view entryName);

    // Closes the file. Assets already handed out stay valid; later loads find nothing.
    void Unload();

private:
    using DecodeFn = std::shared_ptr<void> (*)(const DecodeInput&);
    template <class T>
    static std::shared_ptr<void> DecodeAs(const DecodeInput& in) {
        return Decoders::Decode<T>(in);
    }

    AssetBundle(std::string name, zip* archive, std::vector<std::string> entries,
                std::vector<long long> indices);
    std::shared_ptr<void> LoadAssetAs(std::string_view name, std::type_index type,
                                      const std::vector<std::string>& extensions, DecodeFn decode);
    std::vector<std::shared_ptr<void>> LoadAllAs(std::type_index type,
                                                 const std::vector<std::string>& extensions,
                                                 DecodeFn decode);
    std::shared_ptr<void> Decode(size_t entry, std::type_index type, DecodeFn decode);
    std::optional<std::vector<char>> ReadIndex(size_t entry);

    std::string name_;
    zip* archive_;
    std::vector<std::string> entries_;
    std::vector<long long> indices_;   // zip index of each entry
    std::map<std::pair<size_t, std::type_index>, std::shared_ptr<void>> loaded_;
    std::set<std::pair<size_t, std::type_index>> failed_;
};

} // namespace engine::assets
