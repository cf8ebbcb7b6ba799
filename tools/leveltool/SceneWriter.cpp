/*
 * Builds object entries as JSON and appends them to one array in call order; Place rounds its
 * coordinates on the way, while Add stores the caller's entry unchanged.
 */
#include "tools/leveltool/SceneWriter.h"

#include <cmath>

namespace leveltool {

double SceneWriter::Round(double v) {
    double r = std::round(v * 100.0) / 100.0;
    // For v = -0.004, -0.4 rounds to -0.0, which compares equal to 0, so plain 0.0 is returned.
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

SceneWriter::json SceneWriter::Vec(double x, double y, double z) { return json::array({Round(x), Round(y), Round(z)}); }

SceneWriter::json SceneWriter::Vec2(double x, double y) { return json::array({Round(x), Round(y)}); }

SceneWriter::json SceneWriter::Instance(const std::string& templatePath, const std::string& name, double x, double y,
                                        json components) {
    json e = {{"template", templatePath}, {"name", name}, {"position", Vec(x, y)}};
    if (!components.empty()) e["components"] = std::move(components);
    return e;
}

SceneWriter::json& SceneWriter::Place(const std::string& templatePath, const std::string& name, double x, double y,
                                      json components) {
    return Add(Instance(templatePath, name, x, y, std::move(components)));
}

SceneWriter::json& SceneWriter::Add(json entry) {
    objects_.push_back(std::move(entry));
    // This reference holds only until the next Add or Place, which may reallocate the array and
    // move its entries.
    return objects_.back();
}

} // namespace leveltool
