#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Brackenfold::DebugServer {

struct HeirarchyItem {
    std::string Name;
    std::vector<HeirarchyItem> Children;
    bool Active = true;  // the object's own active flag
};

struct HeirarchyList {
    std::vector<HeirarchyItem> Children;
};

// The scene-tree snapshot, rebuilt by the debug server every frame. Main thread only.
class Heirarchy {
public:
    static Heirarchy& Instance();
    static inline HeirarchyList items;

    // Every loaded scene in order, each root object in order, children pre-order.
    static void Rebuild();
    // {"Children":[{"Name":..,"Children":[..],"Active":..}]}
    static nlohmann::ordered_json ToJson(const HeirarchyList& list);
};

} // namespace Brackenfold::DebugServer
