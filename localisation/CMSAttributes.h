#pragma once
#include <string>

namespace Brackenfold {

// Markers on string fields for an editor, which would offer a pick list; the game reads
// neither. A field registered with FieldAttribute(CMSAttribute::kName) holds a text key of
// the sheets; one with LanguageAttribute::kName holds a language code of the language sheet.
struct CMSAttribute {
    static constexpr const char* kName = "CMSAttribute";
    std::string selectedCMSKey;
};

struct LanguageAttribute {
    static constexpr const char* kName = "LanguageAttribute";
    std::string selectedLanguage;
};

} // namespace Brackenfold
