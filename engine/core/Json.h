#pragma once
#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

// Deeper nesting than this is refused: copying, printing and freeing a document recurse
// once per level, and no data file of the app comes near it.
inline constexpr int MAX_JSON_DEPTH = 256;

// Whether no array or object in `text` is nested deeper than `maxDepth` (strings skipped).
bool JsonDepthWithin(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

// nlohmann's parse without exceptions, refusing documents nested too deeply: the answer is
// a discarded value (is_discarded()) for malformed or too deep text.
nlohmann::json ParseJson(std::string_view text);
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

// Scene and template numbers past this size are out of any level's range; in single
// precision they turn into infinity or rays of no length, which the physics engine rejects.
inline constexpr double MAX_SCENE_NUMBER = 1e7;

// Replaces every number in `doc` that is not within +-limit by the nearest bound, and
// answers how many were replaced.
int ClampJsonNumbers(nlohmann::json& doc, double limit = MAX_SCENE_NUMBER);

} // namespace engine
