// bundlepack <folder> <bundle-file>: zips a folder into an asset bundle, deterministically.
#include "engine/assets/BundlePacker.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bundlepack <folder> <bundle-file>\n");
        return 2;
    }
    return engine::assets::PackFolder(argv[1], argv[2]) ? 0 : 1;
}
