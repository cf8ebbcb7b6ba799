#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace leveltool {

// Collects a scene's object entries. Positions are rounded to hundredths so the files stay
// short and the same on every build.
class SceneWriter {
public:
    using json = nlohmann::json;

    static double Round(double v);
    static json Vec(double x, double y, double z = 0);
    static json Vec2(double x, double y);

    // An instance of a template at (x, y); `components` override or add components.
    json& Place(const std::string& templatePath, const std::string& name, double x, double y,
                json components = json::array());
    // A plain entry built by the caller.
    json& Add(json entry);
    // A child entry for a parent built by the caller: same shape as Place, not added.
    static json Instance(const std::string& templatePath, const std::string& name, double x, double y,
                         json components = json::array());

    json& objects() { return objects_; }
    json Scene() const { return json{{"objects", objects_}}; }

private:
    json objects_ = json::array();
};

} // namespace leveltool
