/*
 * Follows a change of language from the picker or the text service to the saved preference, the
 * controller's tables and the components on screen. The fixture prepares sheets, tables and flags
 * on disk, boots the Splash scene, waits for the tables to start and only then adds a screen
 * holding the localised components and a picker with three buttons. Cases change the language and
 * compare what is shown with the service's texts for that code. The final test needs none of this
 * and checks the mapping from codes to types and folders.
 */
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "framework/Services.h"
#include "localisation/CMS.h"
#include "localisation/LanguageController.h"
#include "localisation/LanguageSelect.h"
#include "localisation/keys/Strings.h"

#include <filesystem>
#include <stdexcept>

namespace {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::scene::SceneManager;
using nlohmann::json;

// An id of 0 means none: the member is left out, and no ref can point at the object.
json Obj(const std::string& name, json components, int id = 0, json children = json::array()) {
    json o = {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    if (id) o["id"] = id;
    return o;
}

// The first scene with the built sheets and language tables, the device on British English,
// and a screen of localised components loaded beside it.
class LanguageTest : public testsupport::EngineTest {
protected:
    // The order matters: tables are copied before AddFlag edits them, the device language is set
    // before Splash starts the services, and the screen is loaded after the tables have started,
    // so its components find their texts at once.
    void SetUp() override {
        EngineTest::SetUp();
        const fs::path built = fs::path(GAME_ASSETS_DIR) / "Resources";
        fs::create_directories(dir / "assets/Resources/Localised/Strings");
        fs::copy(built / "Localised/Strings/CMS", dir / "assets/Resources/Localised/Strings/CMS");
        // Each language has a folder of its own below this one, so this copy must be recursive,
        // unlike the flat folder of sheets.
        fs::copy(built / "languages", dir / "assets/Resources/languages", fs::copy_options::recursive);
        // Only these two languages are given a flag here. A later case relies on French having
        // none.
        AddFlag("english", "flag_en.png");
        AddFlag("spanish_mexican", "flag_es.png");
        fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json", dir / "assets/scenes/Splash.json");
        auto bridge = std::make_unique<engine::platform::DesktopAndroidBridge>();
        bridge->SetLanguageOverride("en_GB");
        engine::platform::Platform::SetAndroid(std::move(bridge));
        WriteScreen();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
        // The picking case expects a Track Event line in the log. The service's data is reached
        // only after Splash has been loaded.
        GameService::Data()->CanUseAnalytics = true;
        Step(2);  // the game manager starts the language tables one frame after it is made
        ASSERT_TRUE(SceneManager::LoadSceneNow("Screen", true));
        Step(1);
        cms = Brackenfold::Services::CMS();
        ASSERT_NE(cms, nullptr);
    }
    // The controller is used through static functions and does not belong to a scene, so its state
    // is reset here to keep one case's language out of the next.
    void TearDown() override {
        LanguageController::ResetForTests();
        EngineTest::TearDown();
    }

    // An image entry "flag" in the folder's table, with a picture behind it.
    void AddFlag(const std::string& folder, const std::string& file) {
        // The entry keeps the file's extension, while Flag loads the same picture without it.
        // Every flag is a copy of one picture, so the cases tell flags apart by the loaded sprite
        // object and not by how they look.
        const fs::path base = dir / "assets/Resources/languages" / folder;
        auto table = json::parse(*engine::ReadFile(base / "texts.json"));
        table["images"]["flag"] = file;
        ASSERT_TRUE(engine::WriteFileAtomic(base / "texts.json", table.dump()));
        fs::copy_file(fs::path(GAME_ASSETS_DIR) / "Resources/hazards/moth.png", base / file);
    }
    // Refs tie the objects together by id: 10 to 13 for the picker and its parts, 20 to 22 for the
    // buttons, 30 and 31 for the title and its rich twin. An id changed in one place must be
    // changed in the other.
    void WriteScreen() {
        json buttons = json::array(), refs = json::array();
        const char* codes[] = {"en_GB", "fr", "es_419"};
        for (int i = 0; i < 3; ++i) {
            // Each label has its own text and font, so the nameplate shows which button it was
            // filled from.
            buttons.push_back(Obj(std::string("Button_") + codes[i],
                                  {{{"type", "LanguageSelectButton"}, {"languageName", codes[i]}}}, 20 + i,
                                  {Obj("Label", {{{"type", "Text"}, {"text", std::string("Name of ") + codes[i]},
                                                  {"font", std::string("Face ") + codes[i]}}})}));
            refs.push_back({{"ref", 20 + i}});
        }
        // The screen covers the special cases too: Title passes its text on to a second, rich box,
        // Dynamic has an id with a leading #, which must find the same text as the bare key, and
        // DynamicEmpty has an empty id and must keep the text it came with.
        WriteScene("Screen", {{"objects",
            {Obj("Title", {{{"type", "Text"}, {"richText", false}},
                           {{"type", "LocalisedText"}, {"cmsKeyString", "STANDARD_LEVELS"}, {"richTextBox", {{"ref", 31}}}}},
                 30, {Obj("TitleRich", {{{"type", "Text"}}}, 31)}),
             Obj("Dynamic", {{{"type", "Text"}}, {{"type", "DynamicText"}, {"textId", "#SUPER_LEVELS"}}}),
             Obj("DynamicEmpty", {{{"type", "Text"}, {"text", "keep"}}, {{"type", "DynamicText"}, {"textId", ""}}}),
             Obj("Mesh", {{{"type", "TextMesh"}, {"fontSize", 40}}, {{"type", "DynamicTextMesh"}, {"textId", "MYSTERY_LEVELS"}}}),
             Obj("World", {{{"type", "TextMesh"}}, {{"type", "LocalisedWorldText"}, {"cmsKeyString", "OK"}}}),
             Obj("CanvasText", {{{"type", "Text"}}, {{"type", "LocalisedCanvasText"}, {"cmsKeyString", "OK"}}}),
             Obj("Flag", {{{"type", "Image"}}, {{"type", "DynamicImage"}, {"imageId", "flag"}}}),
             Obj("FlagSprite", {{{"type", "SpriteRenderer"}}, {{"type", "DynamicImage"}, {"imageId", "flag"}}}),
             Obj("Picker",
                 {{{"type", "LanguageSelectDropdown"}, {"LanguageNameplate", {{"ref", 11}}}, {"BtnDropDown", {{"ref", 12}}},
                   {"PanelDropDown", {{"ref", 13}}}, {"buttons", refs}}},
                 10,
                 {Obj("Nameplate", {{{"type", "Text"}}}, 11), Obj("Closed", json::array(), 12),
                  Obj("Open", json::array(), 13, buttons)})}}});
    }
    // The object's component; the test stops when the screen lacks it.
    template <class T>
    static T* On(const std::string& object) {
        // The ASSERT macros work only in functions that return void, so a missing component throws
        // instead, and GoogleTest reports the exception as a failure of the case.
        GameObject* go = GameObject::Find(object);
        T* found = go ? go->GetComponent<T>() : nullptr;
        if (!found) throw std::runtime_error("no " + object + " component");
        return found;
    }
    // Whether the picker shows the button of that code (hidden objects cannot be found by name).
    static bool Shown(const std::string& code) {
        // activeSelf reads the button's own flag and ignores its parents, so the answer also holds
        // while the panel around the buttons is closed.
        for (const auto& button : On<LanguageSelectDropdown>("Picker")->buttons)
            if (button && button->languageName == code) return button->gameObject().activeSelf();
        throw std::runtime_error("no button for " + code);
    }
    // Cases compare the returned pointer with a component's sprite, which relies on loading the
    // same path twice giving the same object.
    std::shared_ptr<engine::render::Sprite> Flag(const std::string& folder, const std::string& name) {
        return engine::assets::Resources::Load<engine::render::Sprite>("languages/" + folder + "/" + name);
    }
    // The expected texts are asked for by code and not in the current language, so a service that
    // failed to switch cannot make the comparison pass.
    void ExpectScreenIn(const std::string& code) {
        EXPECT_EQ(On<engine::ui::Text>("Title")->text, cms->GetText(Strings::STANDARD_LEVELS, code));
        EXPECT_EQ(On<engine::ui::Text>("TitleRich")->text, cms->GetText(Strings::STANDARD_LEVELS, code));
        EXPECT_EQ(On<engine::ui::Text>("Dynamic")->text, cms->GetText(Strings::SUPER_LEVELS, code));
        EXPECT_EQ(On<engine::render::TextMesh>("Mesh")->text, cms->GetText(Strings::MYSTERY_LEVELS, code));
        EXPECT_EQ(On<engine::render::TextMesh>("World")->text, cms->GetText(Strings::OK, code));
        EXPECT_EQ(On<engine::ui::Text>("CanvasText")->text, cms->GetText(Strings::OK, code));
        EXPECT_EQ(On<engine::ui::Text>("DynamicEmpty")->text, "keep");
    }

    Brackenfold::CMS* cms = nullptr;
};

// Walks the whole path of a choice: the state at start, the opened picker, the click, then the
// log, the preference, the tables and the screen. The current language's button is hidden in the
// list, so en_GB is missing at first and es_419 afterwards.
TEST_F(LanguageTest, PickingALanguageReportsItSavesItAndRefreshesTheScreen) {
    EXPECT_EQ(LanguageController::GetLanguage(), LanguageType::ENGLISH);
    ExpectScreenIn("en_GB");
    ASSERT_NE(Flag("english", "flag_en"), nullptr);
    EXPECT_EQ(On<engine::ui::Image>("Flag")->sprite, Flag("english", "flag_en"));
    EXPECT_EQ(On<engine::render::SpriteRenderer>("FlagSprite")->sprite, Flag("english", "flag_en"));
    EXPECT_EQ(On<engine::ui::Text>("Nameplate")->text, "Name of en_GB");
    EXPECT_FALSE(Shown("en_GB"));
    // The size comes from the scene: setting a mesh's text must not alter it.
    EXPECT_EQ(On<engine::render::TextMesh>("Mesh")->fontSize, 40);

    // Booting has already logged language lines, so the log is emptied to leave only those of the
    // choice.
    log->Clear();
    auto* picker = On<LanguageSelectDropdown>("Picker");
    EXPECT_FALSE(picker->PanelDropDown->activeSelf()) << "the picker starts closed";
    picker->Open();
    EXPECT_TRUE(picker->PanelDropDown->activeSelf());
    EXPECT_FALSE(picker->BtnDropDown->activeSelf());
    // The button sits inside the panel, and hidden objects cannot be found by name, so this lookup
    // works only after Open.
    On<LanguageSelectButton>("Button_es_419")->OnSelect();

    const std::vector<std::string> order = {"\u2022\u2022\u2022\u2022 Track Event: Select_Language - es_419",
                                            "Setting language es_419", "SETTING LANGUAGE : SPANISH_MEXICAN",
                                            "Loading texts.json from languages/spanish_mexican/texts"};
    // `at` moves on only when the next expected line turns up. Other lines may stand in between,
    // but a missing or misplaced one leaves `at` below 4.
    size_t at = 0;
    for (const std::string& line : log->Lines())
        if (at < order.size() && line == order[at]) ++at;
    EXPECT_EQ(at, order.size()) << "the path of the choice, in order";
    // The preference holds the type's name and not the code es_419; the text service reads its
    // saved language in the same form.
    EXPECT_EQ(engine::platform::Platform::Prefs().GetString("language"), "SPANISH_MEXICAN");
    EXPECT_EQ(LanguageController::Path(), "languages/spanish_mexican/");
    // The controller's table and the service's sheets are separate files, and they have to agree
    // on this text.
    EXPECT_EQ(LanguageController::GetText(Strings::OK)->text, cms->GetText(Strings::OK, "es_419"));

    ExpectScreenIn("es_419");
    EXPECT_EQ(On<engine::ui::Image>("Flag")->sprite, Flag("spanish_mexican", "flag_es"));
    EXPECT_EQ(On<engine::render::SpriteRenderer>("FlagSprite")->sprite, Flag("spanish_mexican", "flag_es"));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(picker->BtnDropDown->activeSelf());
    EXPECT_FALSE(picker->PanelDropDown->activeSelf());
    EXPECT_FALSE(Shown("es_419"));
    EXPECT_TRUE(Shown("en_GB"));
    EXPECT_EQ(On<engine::ui::Text>("Nameplate")->text, "Name of es_419");
    // The nameplate takes over the label's font as well as its text, so a name is shown in the
    // face chosen for its language.
    EXPECT_EQ(On<engine::ui::Text>("Nameplate")->font, "Face es_419");
}

// Components destroyed before the change must have dropped out of the refresh, or the change would
// reach objects that are gone.
TEST_F(LanguageTest, DestroyedComponentsNoLongerRefreshAndImagesWithoutAnEntryStay) {
    GameObject::DestroyImmediate(GameObject::Find("Title"));
    GameObject::DestroyImmediate(GameObject::Find("FlagSprite"));
    const auto english = On<engine::ui::Image>("Flag")->sprite;
    cms->SetLanguage("fr");  // the French table has no flag
    Step(1);
    EXPECT_EQ(LanguageController::GetLanguage(), LanguageType::FRENCH);
    EXPECT_EQ(engine::platform::Platform::Prefs().GetString("language"), "FRENCH");
    EXPECT_EQ(On<engine::ui::Text>("Dynamic")->text, cms->GetText(Strings::SUPER_LEVELS, "fr"));
    // With no entry for the flag GetImage gives null, and the image keeps the English sprite
    // instead of going blank.
    EXPECT_EQ(On<engine::ui::Image>("Flag")->sprite, english);
    EXPECT_EQ(LanguageController::GetImage("flag"), nullptr);
}

// The file can be removed after booting because a language's table is read only when that language
// is set. The type still becomes GERMAN and the controller has no texts, but the screen turns
// German, as its texts match the service's sheets.
TEST_F(LanguageTest, AMissingTableLeavesTheTablesEmptyAndTheScreenOn) {
    fs::remove(dir / "assets/Resources/languages/german/texts.json");
    log->Clear();
    cms->SetLanguage("de");
    EXPECT_TRUE(log->Contains("The language table languages/german/texts is missing"));
    EXPECT_EQ(LanguageController::GetLanguage(), LanguageType::GERMAN);
    EXPECT_FALSE(LanguageController::GetText(Strings::OK));
    EXPECT_EQ(On<engine::ui::Text>("Dynamic")->text, cms->GetText(Strings::SUPER_LEVELS, "de"));
}

// Members of the wrong type are skipped one by one with a log line; every valid text stays.
TEST_F(LanguageTest, WrongTypedMembersKeepEveryValidText) {
    const fs::path file = dir / "assets/Resources/languages/german/texts.json";
    auto table = json::parse(*engine::ReadFile(file));
    // The valid text is remembered before the table is damaged, to compare with after loading.
    const std::string ok = table["texts"][Strings::OK]["text"];
    table["texts"]["BROKEN_NUMBER"] = 5;
    table["texts"]["BROKEN_TEXT"] = {{"text", 7}};
    // Here a whole section has the wrong type, not just one entry; it is logged, and the texts
    // beside it still load.
    table["fonts"] = json::array({1, 2});
    table["images"]["flag"] = 3;
    ASSERT_TRUE(engine::WriteFileAtomic(file, table.dump()));
    log->Clear();
    cms->SetLanguage("de");
    EXPECT_TRUE(log->Contains("\"fonts\" is not an object"));
    EXPECT_TRUE(log->Contains("entries of the wrong type; they are skipped"));
    ASSERT_TRUE(LanguageController::GetText(Strings::OK));
    EXPECT_EQ(LanguageController::GetText(Strings::OK)->text, ok);
    EXPECT_FALSE(LanguageController::GetText("BROKEN_NUMBER"));
}

struct CodeCase {
    const char* code;
    LanguageType type;
    const char* folder;
};

// The match is exact and minds upper and lower case: es is Castilian and es_419 Mexican Spanish,
// pt and pt_BR share one type, and FR or an empty code falls to English. Folder names are not
// simply type names in small letters: SPANISH_CASTILLIAN lives in spanish_castillan.
TEST(LanguageCodes, MapExactlyToTypesAndFolders) {
    const CodeCase cases[] = {
        {"es_419", LanguageType::SPANISH_MEXICAN, "languages/spanish_mexican/"},
        {"es", LanguageType::SPANISH_CASTILLIAN, "languages/spanish_castillan/"},
        {"pt_BR", LanguageType::PORTUGUESE, "languages/portuguese/"},
        {"pt", LanguageType::PORTUGUESE, "languages/portuguese/"},
        {"zh_Hant", LanguageType::CHINESE_TRADITIONAL, "languages/chinese_traditional/"},
        {"en_US", LanguageType::ENGLISH, "languages/english/"},
        {"FR", LanguageType::ENGLISH, "languages/english/"},
        {"", LanguageType::ENGLISH, "languages/english/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageForCode(c.code), c.type) << c.code;
        EXPECT_EQ(LanguageFolder(LanguageForCode(c.code)), c.folder) << c.code;
    }
    // A number cast to the type must still give a usable folder, so 13 gets the English one.
    EXPECT_EQ(LanguageFolder(static_cast<LanguageType>(13)), "languages/english/");
    EXPECT_EQ(LanguageTypeName(LanguageType::SPANISH_CASTILLIAN), "SPANISH_CASTILLIAN");
}

} // namespace
