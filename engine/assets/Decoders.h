#pragma once
#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::assets {

// Turns the bytes of one stored asset into a typed asset. One decoder per asset type and
// file extension; Resources (files under assets/Resources) and asset bundles both use them.
// A decoder logs and returns null on bad data.
struct DecodeInput {
    std::string name;                  // asset name or resource path, for log lines
    std::string extension;             // ".png", ".json", ".wav", ... (lower case)
    const std::vector<char>& bytes;
};

class Decoders final {
    static void ReportFailure(const std::string& name, const char* what) {
        Log::Error(name + ": could not be read (" + what + ")");
    }

public:
    using Fn = std::function<std::shared_ptr<void>(const DecodeInput&)>;

    // extensions: the file extensions this type is stored as, in lookup order (".json").
    template <class T>
    static void Register(std::vector<std::string> extensions,
                         std::function<std::shared_ptr<T>(const DecodeInput&)> decode) {
        Entry e{std::move(extensions),
                [d = std::move(decode)](const DecodeInput& in) -> std::shared_ptr<void> { return d(in); }};
        Table()[std::type_index(typeid(T))] = std::move(e);
    }

    template <class T>
    static std::shared_ptr<T> Decode(const DecodeInput& in) {
        auto it = Table().find(std::type_index(typeid(T)));
        if (it == Table().end()) return nullptr;
        // Data of the wrong shape can make a reader throw (a type error deep in a JSON
        // document): that asset fails with a log line, the caller goes on.
        try {
            return std::static_pointer_cast<T>(it->second.decode(in));
        } catch (const std::exception& e) {
            ReportFailure(in.name, e.what());
            return nullptr;
        }
    }

    // The extensions registered for T (empty when T has no decoder).
    template <class T>
    static const std::vector<std::string>& Extensions() {
        static const std::vector<std::string> none;
        auto it = Table().find(std::type_index(typeid(T)));
        return it == Table().end() ? none : it->second.extensions;
    }

private:
    struct Entry {
        std::vector<std::string> extensions;
        Fn decode;
    };
    static std::unordered_map<std::type_index, Entry>& Table() {
        static std::unordered_map<std::type_index, Entry> table;
        return table;
    }
};

} // namespace engine::assets
