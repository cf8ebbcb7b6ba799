#pragma once
#include <cstdint>
#include <string>

#include "framework/AbstractService.h"

enum class BF_BuildPlatforms : std::int32_t {
    iOS = 0,
    GooglePlay = 1,
    Amazon = 2,
    Samsung = 3,
    Mac = 4,
    Windows = 5,
    Linux = 6,
};

// The enumeration member's name ("iOS", "GooglePlay", ...); empty for another value.
std::string BF_BuildPlatformName(BF_BuildPlatforms platform);

// Per-store options; nothing reads them at run time.
struct BF_BuildOptions {
    std::string trackingId;
    virtual ~BF_BuildOptions() = default;
    std::string ToString() const { return "trackingId: " + trackingId; }
};

struct BF_BuildOptionsGoogle : BF_BuildOptions {
    bool splitApplicationBinary = false;
};

// The build-settings service (Services::BuildSettings). Outside the editor (always, here)
// its Setup makes the build run as iOS, whatever the device.
class BF_BuildSettings : public Brackenfold::AbstractService {
public:
    BF_BuildPlatforms platform = BF_BuildPlatforms::iOS;
    BF_BuildOptions iOS;
    BF_BuildOptionsGoogle GooglePlay;
    BF_BuildOptions Amazon;
    BF_BuildOptions Samsung;

    void Setup() override;
};
