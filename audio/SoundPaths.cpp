/*
 * Builds the name-to-path map from Sounds::ALL on the first call and returns that same map on
 * later ones.
 */
#include "audio/SoundPaths.h"

#include "audio/Sounds.h"

const std::map<std::string, std::string, std::less<>>& SoundPaths::Paths() {
    static const std::map<std::string, std::string, std::less<>> paths = [] {
        std::map<std::string, std::string, std::less<>> m;
        for (std::string_view name : Sounds::ALL) m.emplace(std::string(name), std::string(name));
        return m;
    }();
    return paths;
}
