#pragma once
#include <map>
#include <string>

// Each sound name of the Sounds table with its resource path (the same string), for the
// channels' by-name plays.
class SoundPaths final {
public:
    static const std::map<std::string, std::string, std::less<>>& Paths();
};
