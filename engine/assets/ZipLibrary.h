#pragma once
#include <zip.h>

namespace engine::assets {

// libzip for reading asset bundles, opened at the first bundle instead of at start-up (it
// brings the crypto and compression libraries with it). Any thread may open it; callers
// that come meanwhile wait for it.
struct ZipLibrary {
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&::zip_error_strerror) error_strerror = nullptr;
    decltype(&::zip_error_fini) error_fini = nullptr;
    decltype(&::zip_get_num_entries) get_num_entries = nullptr;
    decltype(&::zip_get_name) get_name = nullptr;
    decltype(&::zip_stat_init) stat_init = nullptr;
    decltype(&::zip_stat_index) stat_index = nullptr;
    decltype(&::zip_fopen_index) fopen_index = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_strerror) strerror = nullptr;
    decltype(&::zip_file_strerror) file_strerror = nullptr;

    // Opens the library once; null, logged once, when it or one of these functions is missing.
    static const ZipLibrary* Get();
};

} // namespace engine::assets
