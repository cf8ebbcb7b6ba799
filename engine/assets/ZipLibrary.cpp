/*
 * Loads libzip at run time and hands out one table of its functions, so callers go through the
 * pointers from Get instead of linking to the library.
 */
#include "engine/assets/ZipLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <string>

namespace engine::assets {
namespace {

// F is deduced from the table field, so each symbol is cast to the signature that zip.h declares
// for it.
template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

} // namespace

const ZipLibrary* ZipLibrary::Get() {
    // The static initializer runs once, and threads arriving meanwhile wait for it. A null result
    // is kept as well, so a failed load is not retried. The handle stays open because the table's
    // pointers lead into the library.
    static const ZipLibrary* const library = []() -> const ZipLibrary* {
        static ZipLibrary z;
        void* lib = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libzip.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error(std::string("Asset bundles: libzip could not be loaded (") + dlerror() + "); no bundle opens");
            return nullptr;
        }
        // The chain stops at the first missing symbol, and the partly filled table is then not
        // handed out.
        const bool ok = Bind(lib, "zip_open", z.open) && Bind(lib, "zip_discard", z.discard) &&
                        Bind(lib, "zip_error_init_with_code", z.error_init_with_code) &&
                        Bind(lib, "zip_error_strerror", z.error_strerror) && Bind(lib, "zip_error_fini", z.error_fini) &&
                        Bind(lib, "zip_get_num_entries", z.get_num_entries) && Bind(lib, "zip_get_name", z.get_name) &&
                        Bind(lib, "zip_stat_init", z.stat_init) && Bind(lib, "zip_stat_index", z.stat_index) &&
                        Bind(lib, "zip_fopen_index", z.fopen_index) && Bind(lib, "zip_fread", z.fread) &&
                        Bind(lib, "zip_fclose", z.fclose) && Bind(lib, "zip_strerror", z.strerror) &&
                        Bind(lib, "zip_file_strerror", z.file_strerror);
        if (!ok) {
            Log::Error("Asset bundles: libzip lacks a function the engine needs; no bundle opens");
            return nullptr;
        }
        return &z;
    }();
    return library;
}

} // namespace engine::assets
