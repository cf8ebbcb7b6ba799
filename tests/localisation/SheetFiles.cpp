/*
 * Reads a JSON file without throwing: a failed read and a failed parse both give a discarded
 * value.
 */
#include "SheetFiles.h"

#include "engine/core/Files.h"

namespace sheettest {

nlohmann::ordered_json ReadJson(const std::filesystem::path& path) {
    auto text = engine::ReadFile(path);
    if (!text) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return nlohmann::ordered_json::parse(*text, nullptr, false);
}

} // namespace sheettest
