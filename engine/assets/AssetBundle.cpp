/*
 * Opens a zip file through libzip and decodes its entries into shared assets. Opening lists the
 * usable entries, and a load by name or by type filters them by extension, reads the bytes and
 * hands them to the type's decoder. Each result, good or failed, is remembered per entry and type
 * until Unload, so repeated loads do no new work. Sizes are checked both as declared and while
 * inflating.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/ZipLibrary.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace engine::assets {
namespace {

// Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives the extension in lower case with its dot: "ui/Panel.JSON" gives ".json". A dot before the
// last slash belongs to a folder, so "v1.2/click" has none.
std::string ExtensionOf(const std::string& entry) {
    auto slash = entry.rfind('/');
    auto dot = entry.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return Lower(entry.substr(dot));
}

// Whether `wanted` (lower case) names `entry` (lower case, extension `ext`).
bool Names(const std::string& entry, const std::string& ext, const std::string& wanted) {
    // For "ui/panel.json" the accepted names are "ui/panel.json", "ui/panel", "panel.json" and
    // "panel".
    const std::string path = entry.substr(0, entry.size() - ext.size());
    auto slash = entry.rfind('/');
    const std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
    const std::string stem = file.substr(0, file.size() - ext.size());
    return wanted == entry || wanted == path || wanted == file || wanted == stem;
}

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    const ZipLibrary* z = ZipLibrary::Get();
    if (!z) return nullptr;
    int error = 0;
    // ZIP_CHECKCONS has libzip check the archive's structure more strictly, so an inconsistent
    // file fails here and not at a later load.
    zip* archive = z->open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t ze;
        z->error_init_with_code(&ze, error);
        Log::Error("Asset bundle " + file.string() + " could not be opened: " + z->error_strerror(&ze));
        z->error_fini(&ze);
        return nullptr;
    }
    std::vector<std::string> entries;
    std::vector<long long> indices;
    zip_int64_t count = z->get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = z->get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!name || !*name) continue;
        std::string entry(name);
        if (entry.back() == '/') continue;
        entries.push_back(std::move(entry));
        // Skipped names make positions here differ from those in the zip: after a leading "ui/"
        // folder, the first entry kept has zip index 1.
        indices.push_back(i);
    }
    // The constructor is private, so make_shared cannot reach it. The bundle owns the archive from
    // here on.
    return std::shared_ptr<AssetBundle>(new AssetBundle(file.filename().string(), archive,
                                                        std::move(entries), std::move(indices)));
}

AssetBundle::AssetBundle(std::string name, zip* archive, std::vector<std::string> entries,
                         std::vector<long long> indices)
    : name_(std::move(name)), archive_(archive), entries_(std::move(entries)), indices_(std::move(indices)) {}

AssetBundle::~AssetBundle() { Unload(); }

// May be called again, as the destructor does, since the null archive marks it as done. Discard
// closes the archive without writing, and clearing the cache drops only the bundle's own share of
// each asset.
void AssetBundle::Unload() {
    if (archive_) ZipLibrary::Get()->discard(archive_);
    archive_ = nullptr;
    loaded_.clear();
    failed_.clear();
}

// Unlike asset loads, this compares the name with its case and full path, and reads the entry anew
// on every call.
std::optional<std::vector<char>> AssetBundle::ReadEntry(std::string_view entryName) {
    auto it = std::find(entries_.begin(), entries_.end(), entryName);
    if (!archive_ || it == entries_.end()) {
        Log::Error("Asset bundle " + name_ + " has no entry " + std::string(entryName));
        return std::nullopt;
    }
    return ReadIndex(static_cast<size_t>(it - entries_.begin()));
}

std::optional<std::vector<char>> AssetBundle::ReadIndex(size_t entry) {
    // A small damaged or hostile bundle may declare or inflate to gigabytes: refuse both.
    const ZipLibrary* z = ZipLibrary::Get();
    zip_stat_t st;
    z->stat_init(&st);
    // An entry whose size is not known passes this check and is held to the limit by the loop
    // below.
    if (z->stat_index(archive_, static_cast<zip_uint64_t>(indices_[entry]), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_SIZE) && st.size > MAX_ENTRY_BYTES) {
        Log::Error("Asset bundle " + name_ + ": " + entries_[entry] + " is too large (" + std::to_string(st.size) +
                   " bytes); not loaded");
        return std::nullopt;
    }
    zip_file_t* in = z->fopen_index(archive_, static_cast<zip_uint64_t>(indices_[entry]), 0);
    if (!in) {
        Log::Error("Asset bundle " + name_ + ": cannot read " + entries_[entry] + ": " + z->strerror(archive_));
        return std::nullopt;
    }
    // Read in chunks: the size in a damaged directory is not to be trusted for allocation.
    std::vector<char> bytes;
    char chunk[65536];
    zip_int64_t n = 0;
    bool tooLarge = false;
    while ((n = z->fread(in, chunk, sizeof(chunk))) > 0) {
        // Checked before the chunk is added, so the buffer never exceeds the limit; an entry of
        // exactly 67108864 bytes is still accepted.
        if (bytes.size() + static_cast<size_t>(n) > MAX_ENTRY_BYTES) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // After the break n is still positive, so the size case needs its own flag.
    bool failed = n < 0 || tooLarge;
    // The text has to be copied before fclose, which frees the handle it is read from.
    std::string why = tooLarge ? "it inflates to more than " + std::to_string(MAX_ENTRY_BYTES) + " bytes"
                      : failed ? z->file_strerror(in) : "";
    z->fclose(in);
    if (failed) {
        Log::Error("Asset bundle " + name_ + ": " + entries_[entry] + " is damaged: " + why);
        return std::nullopt;
    }
    return bytes;
}

// The type is part of the key because several types can share an extension: one .json entry may
// fail as one type and load as another.
std::shared_ptr<void> AssetBundle::Decode(size_t entry, std::type_index type, DecodeFn decode) {
    auto key = std::make_pair(entry, type);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    // A failed entry stays failed: reading and decoding it again would give the same.
    if (failed_.count(key)) return nullptr;
    auto bytes = ReadIndex(entry);
    std::shared_ptr<void> asset =
        bytes ? decode(DecodeInput{entries_[entry], ExtensionOf(entries_[entry]), *bytes}) : nullptr;
    // Only real assets enter loaded_, so a hit there is never null; a read error and a decoder's
    // null are both kept as failures.
    if (asset) loaded_[key] = asset;
    else failed_.insert(key);
    return asset;
}

// The first match in the bundle's order wins, even if it then fails to decode. With "a/panel.json"
// stored before "b/panel.json", "panel" gives the first, and "b/panel" is needed for the second.
std::shared_ptr<void> AssetBundle::LoadAssetAs(std::string_view name, std::type_index type,
                                               const std::vector<std::string>& extensions, DecodeFn decode) {
    if (!archive_) {
        Log::Error("Asset bundle " + name_ + " is unloaded; cannot load " + std::string(name));
        return nullptr;
    }
    const std::string wanted = Lower(name);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string ext = ExtensionOf(entries_[i]);
        // Checked before the name, so "click" asked for as a sound passes over a "click.json"
        // stored earlier, provided the sound type does not take .json.
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        if (Names(Lower(entries_[i]), ext, wanted)) return Decode(i, type, decode);
    }
    Log::Error("Asset bundle " + name_ + " has no asset " + std::string(name) + " of the type asked for");
    return nullptr;
}

// Shares the cache with loads by name, so both hand out the same objects. An unloaded bundle gives
// an empty list without a log line.
std::vector<std::shared_ptr<void>> AssetBundle::LoadAllAs(std::type_index type,
                                                          const std::vector<std::string>& extensions,
                                                          DecodeFn decode) {
    std::vector<std::shared_ptr<void>> out;
    if (!archive_) return out;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string ext = ExtensionOf(entries_[i]);
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        if (auto asset = Decode(i, type, decode)) out.push_back(std::move(asset));
    }
    return out;
}

} // namespace engine::assets
