// Checks on the shipped scenes and templates as files: every button takes taps, every common
// button binds its press and release, and the fields the screens read are set.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"

namespace journey {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Reads the JSON scenes and templates straight from the assets folder and judges them without
// starting the game. ShippedFiles picks and parses the files, ForEachObject walks each object
// tree, and Component, Ids, Binds and RefSet answer questions about one object or one file. The
// larger tests gather fault texts during the walk and report them at the end, so one run lists
// every problem found. A file that is skipped raises no failure by itself, so several tests also
// check how many buttons, levels or pictures they met. No test keeps parsed files for another;
// each loads its own.
const fs::path kAssets = GAME_ASSETS_DIR;

// The common buttons: each binds onPressed to the press and onExit to the release and leave.
const std::set<std::string> kCommonButtons = {
    "CommonButton", "StartButton", "BackButton", "ChapterBackButton", "LevelBackButton", "NextChapterButton",
    "SwitchButton", "CoverFlowButton", "PauseButton", "HomeButton", "RestartButton", "ContinueButton",
    "EndGameButton", "SettingsButton", "MusicButton", "SFXButton", "MoreAppsButton", "KidsSafeButton",
    "PrivacyButton", "parentalAnswerButton"};

// Common buttons whose click flips their look and that may stay on screen after it: a look
// drawn in one state needs its counterpart in the other, or the button turns bare.
const std::set<std::string> kFlipping = {
    "BackButton", "ChapterBackButton", "LevelBackButton", "NextChapterButton", "SwitchButton", "CoverFlowButton",
    "HomeButton", "RestartButton", "ContinueButton", "EndGameButton", "MoreAppsButton"};

// Components that attach their button's click handler in code.
const std::set<std::string> kSelfBinding = {"Orvex::CrossPromotion::CrossPromotionalButton"};

struct File {
    // Path relative to the assets folder, extension included; it opens the fault messages.
    std::string name;
    json doc;
};

// Returns either the level scenes (true) or the other scenes plus the templates under Resources
// (false), never both, so a test that needs everything calls it twice. The result owns the parsed
// documents, and pointers from Component stay valid only while it lives.
std::vector<File> ShippedFiles(bool levels) {
    std::vector<File> out;
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const std::string rel = fs::relative(e.path(), kAssets).string();
        // rfind with position 0 matches only at the start of the string, so this is a prefix test.
        const bool scene = rel.rfind("scenes/", 0) == 0;
        // Levels are told apart by file name alone: a new level scene that follows neither pattern
        // lands in the other group.
        const bool level = scene && (rel.find("level_") != std::string::npos || rel.find("scene_b.") != std::string::npos);
        if (level != levels) continue;
        if (!scene && rel.rfind("Resources/", 0) != 0) continue;
        if (rel.find("Viewer") != std::string::npos || rel.find("TestLevel") != std::string::npos) continue;
        auto text = engine::ReadFile(e.path());
        if (!text) continue;
        // The false argument turns exceptions off: malformed text gives a discarded value, which
        // the next line drops.
        json doc = json::parse(*text, nullptr, false);
        // A scene holds an "objects" list and a template a single "object". Other JSON under
        // Resources, such as the picture data beside each sprite, has neither and is passed over.
        if (doc.is_discarded() || !doc.is_object() || !(doc.contains("objects") || doc.contains("object"))) continue;
        out.push_back({rel, std::move(doc)});
    }
    return out;
}

// Calls fn on each object before its children, with a slash-joined path of names from the root,
// such as "CardBonus/Locked/Hint". An unnamed object shows as "?".
void ForEachObject(const json& doc, const std::function<void(const json&, const std::string&)>& fn) {
    std::function<void(const json&, const std::string&)> rec = [&](const json& o, const std::string& path) {
        const std::string here = path.empty() ? o.value("name", "?") : path + "/" + o.value("name", "?");
        fn(o, here);
        if (o.contains("children"))
            for (const json& c : o["children"]) rec(c, here);
    };
    if (doc.contains("objects"))
        for (const json& o : doc["objects"]) rec(o, "");
    if (doc.contains("object")) rec(doc["object"], "");
}

// Gives the first component of that exact type, or null. The pointer leads into the document
// passed in, so it must not outlive it.
const json* Component(const json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Collects each integer "id" at any depth, not just those of objects, because a reference may name
// a component as well.
std::set<long> Ids(const json& doc) {
    std::set<long> ids;
    std::function<void(const json&)> rec = [&](const json& x) {
        if (x.is_object()) {
            if (x.contains("id") && x["id"].is_number_integer()) ids.insert(x["id"].get<long>());
            for (const auto& [k, v] : x.items()) rec(v);
        } else if (x.is_array()) {
            for (const json& v : x) rec(v);
        }
    };
    rec(doc);
    return ids;
}

bool Binds(const json& trigger, const char* event, long target, const char* method) {
    // This check must come first: operator[] on a const json may not be used with a key that is
    // absent.
    if (!trigger.contains(event)) return false;
    for (const json& b : trigger[event])
        if (b.value("method", "") == method && b.contains("target") && b["target"].value("ref", -1L) == target) return true;
    return false;
}

// True only when the field holds an object whose "ref" is an id found in the file. A missing or
// null field fails, and so does a reference to something deleted, which a plain null check would
// let through.
bool RefSet(const json& c, const std::string& field, const std::set<long>& ids) {
    return c.contains(field) && c[field].is_object() && ids.count(c[field].value("ref", -1L));
}

TEST(ShippedWiring, EveryButtonTakesTapsAndEveryCommonButtonBindsItsPressAndRelease) {
    std::vector<std::string> faults;
    int buttons = 0;
    for (const File& f : ShippedFiles(false)) {
        // Gathered per file, since a reference is resolved only within its own document.
        const std::set<long> ids = Ids(f.doc);
        // objects whose button is handed to code that adds its own click handler
        std::set<long> codeBound;
        // This walk has to finish before the buttons are judged, because the plugin may come later
        // in the tree than the button it names.
        ForEachObject(f.doc, [&](const json& o, const std::string&) {
            if (const json* p = Component(o, "PermissionPlugin"); p && p->contains("btnPermission"))
                codeBound.insert((*p)["btnPermission"].value("ref", -1L));
        });
        std::function<void(const json&, bool)> noop;
        ForEachObject(f.doc, [&](const json& o, const std::string& path) {
            const json* button = Component(o, "Button");
            if (!button) return;
            ++buttons;
            const std::string where = f.name + ": " + path;
            const json* image = Component(o, "Image");
            // A missing raycastTarget counts as true, so only an explicit false or a missing Image
            // is a fault.
            if (!image || !image->value("raycastTarget", true)) faults.push_back(where + " has no touch target");
            bool selfBinding = false;
            for (const auto& t : kSelfBinding) selfBinding = selfBinding || Component(o, t);
            const bool bound = button->contains("onClick") && !(*button)["onClick"].empty();
            // An object without an id falls back to -2 here while a plugin without a ref stored
            // -1, so the two defaults can never match each other. "Allow" is looked for in the
            // whole path, so it also exempts buttons beneath an object of such a name.
            if (!bound && !selfBinding && !codeBound.count(o.value("id", -2L)) && path.find("Allow") == std::string::npos &&
                !path.ends_with("BonusInfoPanel"))
                faults.push_back(where + " has no click binding");
            // One good binding does not excuse a stale one: each target that is not in the file is
            // reported separately.
            if (bound)
                for (const json& b : (*button)["onClick"])
                    if (!b.contains("target") || !ids.count(b["target"].value("ref", -1L)))
                        faults.push_back(where + " binds its click to a missing object");
            std::string common;
            for (const json& c : o["components"])
                if (kCommonButtons.count(c.value("type", ""))) common = c["type"];
            // Plain buttons are done here; the remaining checks concern the common ones only.
            if (common.empty()) return;
            const long self = o.value("id", -1L);
            const json* trigger = Component(o, "EventTrigger");
            // Lifting the finger and sliding off the button both have to reach onExit, otherwise
            // one of the two would leave it looking pressed. The target must be the button's own
            // object, so a binding copied from another button fails.
            if (!trigger || !Binds(*trigger, "pointerDown", self, "onPressed") || !Binds(*trigger, "pointerUp", self, "onExit") ||
                !Binds(*trigger, "pointerExit", self, "onExit"))
                faults.push_back(where + " (" + common + ") does not bind its press and release");
            // Component cannot return null here, as the name was just taken from this object's own
            // components.
            const json& looks = *Component(o, common);
            if (!RefSet(looks, "button", ids)) faults.push_back(where + " (" + common + ") has nothing to pop");
            // The check runs one way. With buttonDefault set and buttonActive null there is a
            // fault; with neither set, or only buttonActive, there is none.
            if (kFlipping.count(common))
                for (const auto& [shown, counterpart] : {std::pair{"buttonDefault", "buttonActive"},
                                                         std::pair{"buttonDefaultPressed", "buttonActivePressed"}})
                    if (RefSet(looks, shown, ids) && !RefSet(looks, counterpart, ids))
                        faults.push_back(where + " (" + common + ") has a " + shown + " look but no " + counterpart);
        });
    }
    // Guards against passing on nothing: with no files found, the fault list would be empty too.
    EXPECT_GT(buttons, 40);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

TEST(ShippedWiring, FieldsTheScreensReadAreSet) {
    // (component type, field) pairs that must name an object of the same file
    const std::vector<std::pair<std::string, std::string>> required = {
        {"Assets::scripts::ui::EndLevelPane", "pausePanel"},
        {"Assets::scripts::ui::EndLevelPane", "pauseButton"},
        {"Assets::scripts::ui::EndLevelPane", "DefaultContent"},
        {"Assets::scripts::ui::EndLevelPane", "BonusContent"},
        {"PauseButton", "pausePane"},
        {"CoverFlow", "SettingsPane"},
        {"CoverFlow", "SettingsButton"},
        {"CoverFlow", "bonusInfoPanel"},
        {"Assets::scripts::ui::CharSelectButtonMediator", "SettingsPane"},
        {"Assets::scripts::ui::CharSelectButtonMediator", "SettingsButton"},
        {"SettingsButton", "settingsPane"},
        {"SettingsButton", "parentalGate"},
        {"Orvex::CrossPromotion::CrossPromotionalButton", "LoadingItem"},
        {"LanguageSelectDropdown", "LanguageNameplate"},
        {"LanguageSelectDropdown", "BtnDropDown"},
        {"LanguageSelectDropdown", "PanelDropDown"},
        {"SettingsScreen", "crossPromoTool"},
        {"SettingsScreen", "blockade"},
        {"SettingsScreen", "pGate"},
    };
    std::map<std::string, int> seen;
    std::vector<std::string> faults;
    for (const File& f : ShippedFiles(false)) {
        const std::set<long> ids = Ids(f.doc);
        ForEachObject(f.doc, [&](const json& o, const std::string& path) {
            for (const auto& [type, field] : required)
                if (const json* c = Component(o, type)) {
                    // Counts once per listed field, so one EndLevelPane adds four. Only the
                    // presence of the key is used later.
                    ++seen[type];
                    if (!RefSet(*c, field, ids)) faults.push_back(f.name + ": " + path + " " + type + "." + field + " is not set");
                }
            // The picker must have exactly 13 entries, so adding or dropping a language means
            // changing this number too.
            if (const json* c = Component(o, "LanguageSelectDropdown"))
                if (!c->contains("buttons") || (*c)["buttons"].size() != 13) faults.push_back(f.name + ": the picker lacks languages");
        });
    }
    for (const auto& f : faults) ADD_FAILURE() << f;
    // each of these is placed somewhere
    for (const char* type : {"Assets::scripts::ui::EndLevelPane", "PauseButton", "HomeButton", "CoverFlow",
                             "LanguageSelectDropdown", "CrossPromoTracking", "CoverFlowButton"})
        if (!seen.count(type)) {
            // HomeButton, CrossPromoTracking and CoverFlowButton have no row in the table above
            // and so never enter seen; they are searched for here by a fresh walk over the files.
            bool placed = false;
            for (const File& f : ShippedFiles(false))
                ForEachObject(f.doc, [&](const json& o, const std::string&) { placed = placed || Component(o, type); });
            EXPECT_TRUE(placed) << type << " is in no shipped scene or template";
        }
}

TEST(ShippedWiring, EveryMenuScreenHasTheSettingsPaneAndTheLanguagePicker) {
    for (const char* scene : {"Landing", "CharacterSelect", "ChapterSelect", "LevelSelect", "LevelCoverFlow"}) {
        auto text = engine::ReadFile(kAssets / "scenes" / (std::string(scene) + ".json"));
        // Stops the whole test at the first scene that cannot be read, since the parse below needs
        // the text.
        ASSERT_TRUE(text) << scene;
        const json doc = json::parse(*text);
        // Reset for each scene, so a pane found in one cannot stand in for another.
        bool pane = false, picker = false, tracking = false;
        ForEachObject(doc, [&](const json& o, const std::string&) {
            pane = pane || Component(o, "SettingsScreen");
            picker = picker || Component(o, "LanguageSelectDropdown");
            tracking = tracking || Component(o, "CrossPromoTracking");
        });
        EXPECT_TRUE(pane) << scene;
        EXPECT_TRUE(picker) << scene;
        EXPECT_TRUE(tracking) << scene;
    }
}

TEST(ShippedWiring, EveryLevelBuildsItsInterfaceWithThePauseControls) {
    int levels = 0;
    for (const File& f : ShippedFiles(true)) {
        bool controller = false;
        ForEachObject(f.doc, [&](const json& o, const std::string&) {
            // The template name must match exactly; a controller that names another interface, or
            // none, does not count.
            if (const json* c = Component(o, "GameController"))
                controller = c->value("GameUITemplate", std::string()) == "Prefabs/GameUI";
            // a controller placed from its template
            if (o.contains("template") && o["template"].is_string() && o["template"].get<std::string>().rfind("Prefabs/LevelController", 0) == 0)
                controller = true;
        });
        ++levels;
        EXPECT_TRUE(controller) << f.name << " builds no in-level interface";
    }
    // An exact count, to be changed whenever a level is added or removed. It also catches a level
    // file that ShippedFiles dropped because it could not be read or parsed.
    EXPECT_EQ(levels, 117);
}

// A framed picture (one with borders) drawn at a shape unlike its own is drawn sliced: plainly
// stretched, its frame and rounded corners smear and thicken unevenly.
TEST(ShippedWiring, FramedPicturesStretchedOutOfShapeAreDrawnSliced) {
    std::vector<std::string> faults;
    // Counts the pictures that pass all the filters below, so the test can tell a clean result
    // from one where nothing was compared.
    int judged = 0;
    for (bool levels : {false, true})
        for (const File& f : ShippedFiles(levels))
            ForEachObject(f.doc, [&](const json& o, const std::string& path) {
                const json* image = Component(o, "Image");
                const json* rect = Component(o, "RectTransform");
                // A missing imageType is read as "Simple"; images of any other type are left out.
                if (!image || !rect || !image->contains("sprite") || image->value("imageType", "Simple") != "Simple") return;
                const std::string sprite = (*image)["sprite"];
                auto meta = engine::ReadFile(kAssets / "Resources" / (sprite + ".json"));
                auto png = engine::ReadFile(kAssets / "Resources" / (sprite + ".png"));
                // A PNG stores its width at bytes 16 to 19 and its height at 20 to 23, so anything
                // shorter than 24 bytes cannot be measured.
                if (!meta || !png || png->size() < 24) return;
                const json border = json::parse(*meta, nullptr, false).value("border", json::array());
                bool framed = false;
                // A border above zero on one side is enough to make the picture framed.
                for (const json& b : border) framed = framed || (b.is_number() && b.get<double>() > 0);
                const json size = rect->value("sizeDelta", json::array());
                if (!framed || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) return;
                const double w = size[0], h = size[1];
                if (w <= 0 || h <= 0) return;  // sized by its anchors or at run time
                // Reads four bytes, highest first: 0, 0, 1, 44 gives 1 * 256 + 44 = 300. The cast
                // matters because char may be signed, and a byte of 128 or more would then count
                // as negative.
                auto bigEndian = [&](size_t at) {
                    double v = 0;
                    for (size_t i = at; i < at + 4; ++i) v = v * 256 + static_cast<unsigned char>((*png)[i]);
                    return v;
                };
                const double across = w / bigEndian(16), down = h / bigEndian(20);
                ++judged;
                // Only uneven scaling counts. A 200 by 100 picture drawn at 400 by 200 gives 2 / 2
                // = 1 and passes; at 400 by 100 it gives 2 / 1 = 2 and fails. Dividing the larger
                // by the smaller treats both directions alike.
                if (std::max(across, down) / std::min(across, down) > 1.25)
                    faults.push_back(f.name + ": " + path + " stretches " + sprite + " out of shape; draw it sliced");
            });
    EXPECT_GT(judged, 10);
    for (const auto& fault : faults) ADD_FAILURE() << fault;
}

// Parts of the level cards that are read apart lie apart: the bonus card's hint between its
// amulet icons, a level card's score below its picture, its stars below the score and its
// play button below the stars.
TEST(ShippedWiring, TheLevelCardsKeepTheirPartsApart) {
    struct Card {
        const char* file;
        const char* under;  // the parts' parent
        // Pairs of part names that must not overlap; pairs not listed are not compared.
        std::vector<std::pair<const char*, const char*>> apart;
    };
    const Card cards[] = {
        {"Resources/LevelSelect/CardBonus.json", "CardBonus/Locked/", {{"Hint", "Amulet"}, {"Hint", "Amulet2"}}},
        {"Resources/LevelSelect/CardNormal.json", "CardNormal/",
         {{"Score", "Picture"}, {"Score", "Star1"}, {"Star1", "Play"}, {"Star0", "Play"}, {"Star2", "Play"}}},
    };
    // Edges in the parent's units, with y growing upwards, so top is the larger value.
    struct Box { double left, right, bottom, top; };
    for (const Card& card : cards) {
        auto text = engine::ReadFile(kAssets / card.file);
        ASSERT_TRUE(text) << card.file;
        std::map<std::string, Box> boxes;
        ForEachObject(json::parse(*text), [&](const json& o, const std::string& path) {
            const json* rect = Component(o, "RectTransform");
            // Keeps direct children of the parent only: "CardBonus/Locked/Hint" is taken, while
            // anything with a further slash after "Locked/" is left out.
            if (!rect || !path.starts_with(card.under) || path.find('/', std::string(card.under).size()) != std::string::npos)
                return;
            const json at = rect->value("anchoredPosition", json::array({0, 0}));
            const json size = rect->value("sizeDelta", json::array({0, 0}));
            const double x = at[0], y = at[1], w = size[0], h = size[1];
            // The position is taken as the middle of the part: x 10 with width 40 spans -10 to 30.
            boxes[o.value("name", "")] = {x - w / 2, x + w / 2, y - h / 2, y + h / 2};
        });
        for (const auto& [one, other] : card.apart) {
            // Checked before the lookups below, because operator[] on the map would quietly add an
            // empty box for a missing name.
            ASSERT_TRUE(boxes.count(one) && boxes.count(other)) << card.file << ": " << one << ", " << other;
            const Box a = boxes[one], b = boxes[other];
            // Being clear along one axis is enough, and touching edges count as apart: a right
            // edge at 30 against a left edge at 30 passes.
            const bool apart = a.right <= b.left || a.left >= b.right || a.top <= b.bottom || a.bottom >= b.top;
            EXPECT_TRUE(apart) << card.file << ": " << one << " overlaps " << other;
        }
    }
}

} // namespace
} // namespace journey
