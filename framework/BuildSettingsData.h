#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Brackenfold::BuildSettings::Builder {

enum class AndroidBuildSystemName { Gradle = 0, Internal = 1 };

// The build tool's settings; nothing reads them at run time. Signing passwords are never
// kept here or in the repository: the record names the environment settings the build tool
// reads them from (ReadSecret), and they are never logged or shown.
struct BuildSettingsData {
    bool UsesTracking = true;
    bool UsesCamera = false;
    std::string CustomDefines;
    std::string ProjectName;
    std::vector<std::string> PathsToItemsToDeleteInMobileBuild;
    // Asset-bundle names for the store's asset delivery.
    std::vector<std::string> AssetBundlesToKeep;
    std::vector<std::string> AssetBundlesToKeepAtInstallTime;
    std::vector<std::string> AssetBundlesToFastFollow;
    std::string ReleaseKeystorePath;
    std::string ReleaseKeystorePasswordSetting = "BF_RELEASE_KEYSTORE_PASSWORD";
    std::string ReleaseKeyAlias;
    std::string ReleaseKeyPasswordSetting = "BF_RELEASE_KEY_PASSWORD";
    bool UseCustomGradleVersion = false;
    std::string GradlePath;
    bool UseCustomSDKVersion = false;
    std::string SDKPath;
    bool UseCustomNDKVersion = false;
    std::string NDKPath;
    std::string DebugKeystorePath;
    std::string DebugKeystorePasswordSetting = "BF_DEBUG_KEYSTORE_PASSWORD";
    std::string DebugKeyAlias;
    std::string DebugKeyPasswordSetting = "BF_DEBUG_KEY_PASSWORD";
    AndroidBuildSystemName androidBuildSystem = AndroidBuildSystemName::Gradle;
    bool BuildAndroidAppBundle = false;

    // The value of the named environment setting; none when it is unset or empty.
    static std::optional<std::string> ReadSecret(const std::string& setting);
};

} // namespace Brackenfold::BuildSettings::Builder
