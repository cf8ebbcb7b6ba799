// textsheets: builds the game's text sheets, language tables and key table from the
// hand-written sources in content/localisation.
//
//   textsheets <source dir> <assets dir> <keys header>
//
// Sources:
//   Copy.json           {"sheet": "Copy", "keys": [{"key": K, "note": ..., "<code>": text, ...}]}
//                       one entry per text key, a text for each of the 13 language codes.
//   SupportedLangs.tsv  "#" comment lines, the header KEY NAME MAPSTO, then one tab-separated
//                       row per locale code; the first row is the fallback language.
//
// Outputs (under the assets dir; resource paths are these without "Resources/" and ".json"):
//   Resources/Localised/Strings/CMS/Copy.json
//       {"SheetName": "Copy", "WorksheetName": "Copy", "dataArray": [row...]}, a row being
//       {"KEY", "Englishunitedkingdom", "Chinesesimplified", "Chinesetraditional", "French",
//        "German", "Italian", "Korean", "Portuguesebrazil", "Russian", "Spanishlatinamerica",
//        "Spanish", "Turkish", "Polish"}, all strings, members in that order.
//   Resources/Localised/Strings/CMS/SupportedLangs.json
//       {"SheetName": "SupportedLangs", "WorksheetName": "SupportedLangs",
//        "dataArray": [{"KEY", "NAME", "MAPSTO"}...]} in source order.
//   Resources/languages/<folder>/texts.json, one per language folder:
//       {"texts": {id: {"text", "font"}}, "fonts": {id: file}, "images": {id: file}}.
//   The keys header: `Strings` (a constant per key, text keys then locale codes) and
//   `StringsPath::Paths` (each key with its sheet name, "Copy" or "SupportedLangs").
//
// Any problem in the sources is printed, one line each, and nothing is written; the exit
// status is then 1. The same sources always give the same bytes.
#include "engine/core/Files.h"
#include "tools/textsheets/SheetOutputs.h"
#include "tools/textsheets/SheetSources.h"

#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: textsheets <source dir> <assets dir> <keys header>\n");
        return 2;
    }
    const std::filesystem::path sourceDir = argv[1], assetsDir = argv[2], header = argv[3];

    std::vector<std::string> errors;
    auto sources = textsheets::LoadSheetSources(sourceDir, errors);
    if (!sources) {
        for (const auto& e : errors) std::fprintf(stderr, "textsheets: %s\n", e.c_str());
        return 1;
    }
    const auto outputs = textsheets::BuildSheetOutputs(*sources);
    for (const auto& [path, text] : outputs.assets)
        if (!engine::WriteFileAtomic(assetsDir / path, text)) return 1;
    // Written last: the build step's output, so a failed run is repeated.
    if (!engine::WriteFileAtomic(header, outputs.keysHeader)) return 1;
    return 0;
}
