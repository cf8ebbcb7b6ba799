#pragma once
#include "tools/textsheets/SheetSources.h"

#include <filesystem>
#include <map>
#include <string>

namespace textsheets {

// Every file the sheets become, by path relative to its root: the built assets folder for
// the sheets and language tables, the header's own folder for the key table. Text only,
// fully determined by the sources (same sources, same bytes).
struct SheetOutputs {
    std::map<std::string, std::string> assets;
    std::string keysHeader;
};

SheetOutputs BuildSheetOutputs(const SheetSources& sources);

} // namespace textsheets
