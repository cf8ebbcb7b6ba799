#pragma once
#include <filesystem>

namespace engine::assets {

// Zips every regular file under `folder` into `bundleFile`, deterministically: entries in
// byte order of their '/'-separated relative paths, one fixed timestamp and mode, fixed
// compression, no extra fields; the same folder contents always give the same bytes.
// Written through a temporary file and renamed. Logs and returns false on failure.
bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& bundleFile);

} // namespace engine::assets
