#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/AbstractService.h"
#include "framework/MulticastEvent.h"
#include "localisation/CMSSheets.h"

namespace Brackenfold {

// The text service (Services::CMS): the sheets under "Localised/Strings/CMS", the current
// language (saved choice, else the device's, with fallbacks through the language sheet) and
// texts by key. Main thread only.
class CMS : public AbstractService {
public:
    using CMSEvent = MulticastEvent<>;

    static inline const std::vector<std::string> Symbols = {"USES_CMS"};
    static constexpr const char* SHEETS_PATH = "Localised/Strings/CMS";
    static constexpr const char* LANGUAGE_PREF = "language";

    // Raised at the end of every ChangeLanguage, after the current language is updated.
    CMSEvent EventLanguageChanged;

    void Setup() override;

    // Never fails: "!MISSING TEXT FOR KEY :: " + key + "!" for what it cannot answer.
    std::string GetText(const std::string& key) const;
    std::string GetText(const std::string& key, const std::string& lang) const;
    bool HasKey(const std::string& key) const;

    void SetLanguage(const std::string& langName);
    void ChangeLanguage(std::string language);
    void CycleLanguage();
    std::string GetNextLanguage(const std::string& lang) const;

    const std::string& GetCurrentLanguage() const { return _currentLanguage; }
    const std::string& GetDeviceLanguage() const { return _deviceLanguage; }
    std::string GetCurrentShortenedLanguage() const;
    std::vector<std::string> GetAllSupportedLanguages() const;
    int GetIndexOfCurrentLanguage() const;
    int LanguageCount() const;
    const BrackenfoldCMSObjectBase::Row* GetLanguageDataForCode(const std::string& code) const;
    std::string GetLanguageDisplayName(const std::string& language) const;

    // Previews for editing scenes: they read the sheets themselves and need no set-up.
    static std::string GetTextInEditor(const std::string& key);
    static std::string GetTextInEditor(const std::string& key, const std::string& lang);
    static std::vector<std::string> GetLanguagesInEditor();
    static std::vector<std::string> GetLanguageNamesInEditor();
    static std::string GetDisplayNameFromLanguage(const std::string& language);

    // The code of a `LanguageType` name ("FRENCH" -> "fr"); empty for anything else.
    static std::string CodeForLanguageType(const std::string& name);
    static std::string MissingText(const std::string& key) { return "!MISSING TEXT FOR KEY :: " + key + "!"; }

private:
    void DetermineCurrentLanguage(const std::string& activeLocale);
    void LoadDataFromSpreadsheet(const BrackenfoldCMSObjectBase& sheet, const std::string& locale,
                                 const std::string& lookupName);
    void LoadDisplayNames();
    // "English_United_Kingdom" -> "English (United Kingdom)".
    static std::string DisplayName(const std::string& name);
    bool IsKey(const std::string& code) const;
    const std::string& FirstKey() const;

    std::map<std::string, std::map<std::string, std::string>> _textForKey;
    std::vector<std::pair<std::string, std::string>> _fallbackLanguages;  // KEY -> MAPSTO, in row order
    std::map<std::string, std::string> _displayNames;
    std::string _currentLanguage = "English";
    std::string _deviceLanguage;
    std::shared_ptr<SupportedLangs> _langs;
};

} // namespace Brackenfold
