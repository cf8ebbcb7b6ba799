#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Brackenfold::DebugServer {

// Markers put on registered methods with Type<T>().Method(...).Attribute(marker). The debug
// server reads DebugMenuCommand (developer buttons); the list markers add nothing to the list.
struct DebugMenuCommand {
    static constexpr const char* Marker = "DebugMenuCommand";
};

class DebugMenuCommandList {
public:
    explicit DebugMenuCommandList(std::string callbackPerItem) : _callback(std::move(callbackPerItem)) {}
    const std::string& GetCallback() const { return _callback; }

    std::string ToMarker() const { return std::string(Prefix) + _callback; }
    // The marker's attribute when `attribute` is one; nullopt otherwise.
    static std::optional<DebugMenuCommandList> FromMarker(std::string_view attribute);

    static constexpr std::string_view Prefix = "DebugMenuCommandList:";

private:
    std::string _callback;
};

class DebugMenuCommandListCallback {
public:
    explicit DebugMenuCommandListCallback(std::string label) : _label(std::move(label)) {}
    const std::string& GetLabel() const { return _label; }

    std::string ToMarker() const { return std::string(Prefix) + _label; }
    static std::optional<DebugMenuCommandListCallback> FromMarker(std::string_view attribute);

    static constexpr std::string_view Prefix = "DebugMenuCommandListCallback:";

private:
    std::string _label;
};

// Editor markers: the running game does not read them.
struct SoundListAttribute {
    std::string selectedSound;
};

struct AssetBundleAttribute {
    std::string selectedAssetBundle;
};

struct LevelEditorVariable {};

} // namespace Brackenfold::DebugServer
