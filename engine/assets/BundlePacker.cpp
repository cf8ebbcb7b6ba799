#include "engine/assets/BundlePacker.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <zip.h>

#include <zlib.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace engine::assets {
namespace fs = std::filesystem;
namespace {

// 2000-01-01 00:00:00 in MS-DOS form (zip's own time field, free of time zones).
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kUnixMode = 0100644;

// Whether deflate would shrink the bytes by a quarter or more (a quick, low-level try).
bool WorthDeflating(const std::string& data) {
    if (data.size() < 64) return true;
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<Bytef> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 1) != Z_OK)
        return true;
    return size <= data.size() / 4 * 3;
}

bool Fail(zip* archive, const fs::path& temp, const std::string& what) {
    Log::Error("bundlepack: " + what);
    if (archive) zip_discard(archive);
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
}

} // namespace

bool PackFolder(const fs::path& folder, const fs::path& bundleFile) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Error("bundlepack: " + folder.string() + " is not a folder");
        return false;
    }
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), folder).generic_string());
    }
    if (ec) {
        Log::Error("bundlepack: cannot list " + folder.string() + ": " + ec.message());
        return false;
    }
    std::sort(names.begin(), names.end());

    if (bundleFile.has_parent_path()) fs::create_directories(bundleFile.parent_path(), ec);
    fs::path temp = bundleFile;
    temp += ".packing";
    fs::remove(temp, ec);
    int error = 0;
    zip* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return Fail(nullptr, temp, "cannot create " + temp.string());

    // libzip reads the buffers when the archive is closed, so they live until then.
    std::list<std::string> contents;
    for (const std::string& name : names) {
        auto data = ReadFile(folder / name, std::size_t{1} << 30);
        if (!data) return Fail(archive, temp, "cannot read " + (folder / name).string());
        contents.push_back(std::move(*data));
        zip_source_t* source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        if (!source) return Fail(archive, temp, "cannot add " + name);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return Fail(archive, temp, "cannot add " + name + ": " + zip_strerror(archive));
        }
        auto i = static_cast<zip_uint64_t>(index);
        // Entries deflate would barely shrink (most sounds) are stored as they are: the game
        // reads them at scene changes, where inflating a music loop costs milliseconds.
        const bool deflate = WorthDeflating(contents.back());
        if (zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
            zip_set_file_compression(archive, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) != 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixMode << 16) != 0) {
            return Fail(archive, temp, "cannot set the attributes of " + name + ": " + zip_strerror(archive));
        }
    }
    if (zip_close(archive) != 0) {
        std::string why = zip_strerror(archive);
        return Fail(archive, temp, "cannot write " + bundleFile.string() + ": " + why);
    }
    if (names.empty()) {
        // libzip writes no file for an empty archive; an empty zip is just its end record.
        const std::string emptyZip("PK\x05\x06" + std::string(18, '\0'));
        if (!WriteFileAtomic(bundleFile, emptyZip)) return false;
        return true;
    }
    fs::rename(temp, bundleFile, ec);
    if (ec) return Fail(nullptr, temp, "cannot move " + temp.string() + " to " + bundleFile.string());
    return true;
}

} // namespace engine::assets
