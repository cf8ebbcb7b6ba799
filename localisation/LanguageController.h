#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/MulticastEvent.h"
#include "localisation/LanguageTable.h"

namespace engine::render { class Sprite; }

// The game's languages; the names are what the preference "language" holds.
enum class LanguageType {
    ENGLISH = 0,
    FRENCH = 1,
    GERMAN = 2,
    ITALIAN = 3,
    CHINESE_SIMPLIFIED = 4,
    CHINESE_TRADITIONAL = 5,
    KOREAN = 6,
    RUSSIAN = 7,
    SPANISH_CASTILLIAN = 8,
    SPANISH_MEXICAN = 9,
    PORTUGUESE = 10,
    POLISH = 11,
    TURKISH = 12,
};

// The member's name; "ENGLISH" for a value outside the enumeration.
std::string LanguageTypeName(LanguageType type);
// The resource folder ("languages/french/"); the English folder for a value outside 1 to 12.
std::string LanguageFolder(LanguageType type);
// The language of a text-service code, matched exactly; ENGLISH for any code not listed.
LanguageType LanguageForCode(std::string_view code);

// The game's own language and the table of texts, fonts and images of its folder. Follows
// every language change of the text service once started. Static state for the whole run;
// main thread only.
class LanguageController final {
public:
    using OnChangeLanguage = Brackenfold::MulticastEvent<>;

    LanguageController() = delete;

    // Raised at the end of every SetLanguage, after the tables are replaced.
    static inline OnChangeLanguage onChangeLanguage;

    // Applies the text service's language and follows its changes from then on. Without a
    // text service it logs and does nothing.
    static void Init();
    // Saves the choice, tells the monetisation manager, loads the folder's "texts" table and
    // raises onChangeLanguage.
    static void SetLanguage(LanguageType type);
    static LanguageType GetLanguageFromCMS();
    static LanguageType GetLanguage() { return language; }

    // None before the first SetLanguage, for "" and for an id not in the table.
    static std::optional<TextCopyData> GetText(const std::string& id);
    // A font is the name of a face (the engine draws with named system faces).
    static std::optional<std::string> GetFont(const std::string& id);
    // Loaded from the folder on every call; null when the id is not in the table.
    static std::shared_ptr<engine::render::Sprite> GetImage(const std::string& id);

    static const std::string& Path() { return path; }
    // Forgets the language, the tables and the subscription (tests).
    static void ResetForTests();

private:
    // The handler of the text service's language change.
    static void SetLanguage();
    static void LoadTable(const std::string& assetPath);

    static inline LanguageType language = LanguageType::ENGLISH;
    static inline std::string path;
    static inline std::optional<std::map<std::string, TextCopyData>> texts;
    static inline std::optional<std::map<std::string, std::string>> fonts;
    static inline std::optional<std::map<std::string, std::string>> images;
};
