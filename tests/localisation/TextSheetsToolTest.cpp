// The textsheets tool: same sources, same bytes; bad sources stop the build with a clear
// line and write nothing.
#include "SheetFiles.h"

#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

using namespace sheettest;
namespace fs = std::filesystem;

namespace {

const fs::path kSources = fs::path(GAME_SOURCE_DIR) / "content/localisation";
const fs::path kTool = fs::path(GAME_BINARY_DIR) / "textsheets";

// Gives each test a temporary folder of its own, runs the built tool there through the shell and
// reads back what it wrote.
class TextSheetsTool : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, as in "Faults/TextSheetsToolRejects";
        // left in, they would make nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The test name and process id together keep tests that run at the same time out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("textsheets_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the tool on `sources` into root_/<out>; returns its exit status, stderr in `errors`.
    int Run(const fs::path& sources, const std::string& out, std::string* errors = nullptr) {
        // The log lies beside the output folder, not in it, so Files(root_ / out) sees only what
        // the tool wrote.
        const fs::path dir = root_ / out, log = root_ / (out + ".err");
        const std::string cmd = "'" + kTool.string() + "' '" + sources.string() + "' '" + (dir / "assets").string() +
                                "' '" + (dir / "Strings.h").string() + "' 2>'" + log.string() + "'";
        // This is the raw status from std::system, not a decoded exit code, so compare it only
        // with zero.
        const int status = std::system(cmd.c_str());
        if (errors) *errors = engine::ReadFile(log).value_or("");
        return status;
    }

    // Every file under `dir`, by relative path, with its bytes.
    static std::map<std::string, std::string> Files(const fs::path& dir) {
        std::map<std::string, std::string> files;
        // The directory iterator throws on a missing folder, and a run that writes nothing may
        // leave none.
        if (!fs::exists(dir)) return files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = *engine::ReadFile(e.path());
        return files;
    }

    fs::path root_;
};

// Two runs into separate folders show that the output doesn't vary between runs; comparing one of
// them with the built assets then shows that the build used the same sources.
TEST_F(TextSheetsTool, SameSourcesGiveTheSameBytesAsTheBuild) {
    ASSERT_EQ(Run(kSources, "a"), 0);
    ASSERT_EQ(Run(kSources, "b"), 0);
    const auto a = Files(root_ / "a"), b = Files(root_ / "b");
    ASSERT_EQ(a.size(), 16u); // two sheets, thirteen language tables, the key table
    // EXPECT_EQ would print the contents of the files on a mismatch.
    EXPECT_TRUE(a == b);
    for (const auto& [path, bytes] : a) {
        if (path == "Strings.h") continue;
        // Takes the leading "assets" off, so "assets/Resources/x" is looked up as "Resources/x"
        // under kAssets. Strings.h lies outside that folder and is skipped above.
        const auto built = engine::ReadFile(kAssets / fs::path(path).lexically_relative("assets"));
        ASSERT_TRUE(built) << path;
        EXPECT_EQ(*built, bytes) << path << " differs from the built assets";
    }
}

// A source with one fault: what to change and what the tool must say about it.
struct BadSource {
    const char* name;
    const char* file;
    std::function<void(std::string&)> edit;
    // Needs to be only a part of what the tool prints to stderr.
    const char* message;
};

void PrintTo(const BadSource& b, std::ostream* os) { *os << b.name; }

// Changes the first match only. A missing `from` fails the test, so a case can't pass on a source
// that was never altered; the ASSERT leaves just this function, with the text unchanged.
void Replace(std::string& s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

class TextSheetsToolRejects : public TextSheetsTool, public ::testing::WithParamInterface<BadSource> {};

// Copies both sources, spoils one of them and leaves the originals alone. The tool must then fail,
// print the expected message and leave no output file, not even one from the intact source.
TEST_P(TextSheetsToolRejects, ABadSourceAndWritesNothing) {
    const fs::path sources = root_ / "src";
    fs::create_directories(sources);
    for (const char* f : {"Copy.json", "SupportedLangs.tsv"}) fs::copy_file(kSources / f, sources / f);
    std::string text = *engine::ReadFile(sources / GetParam().file);
    GetParam().edit(text);
    ASSERT_TRUE(engine::WriteFileAtomic(sources / GetParam().file, text));

    std::string errors;
    EXPECT_NE(Run(sources, "out", &errors), 0);
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
    EXPECT_TRUE(Files(root_ / "out").empty());
}

// The edits quote the sources literally, tabs included, so a change to one of those entries has to
// be repeated here. NotJson keeps the first half of the file, which leaves its outer object
// unclosed. The last argument names each case in the test listing, so names must be unique.
INSTANTIATE_TEST_SUITE_P(Faults, TextSheetsToolRejects, ::testing::Values(
    BadSource{"MissingLanguage", "Copy.json",
              [](std::string& s) { Replace(s, "\"ko\": \"달 팩\",", ""); }, "MOON_PACK: no text for ko"},
    BadSource{"EmptyText", "Copy.json",
              [](std::string& s) { Replace(s, "\"Pacote Lua\"", "\"\""); }, "MOON_PACK: empty text for pt"},
    BadSource{"DuplicateKey", "Copy.json",
              [](std::string& s) { Replace(s, "\"key\": \"SUPER_LEVELS\"", "\"key\": \"STANDARD_LEVELS\""); },
              "STANDARD_LEVELS: duplicate key"},
    BadSource{"NotJson", "Copy.json", [](std::string& s) { s.resize(s.size() / 2); }, "not a JSON object"},
    BadSource{"DuplicateLocale", "SupportedLangs.tsv",
              [](std::string& s) { s += "fr_CA\tFrench_Canada\tfr\n"; }, "duplicate locale code fr_CA"},
    BadSource{"MapsToALanguageWithoutTexts", "SupportedLangs.tsv",
              [](std::string& s) { Replace(s, "ja\tJapanese\ten_GB", "ja\tJapanese\tja_JP"); },
              "ja maps to ja_JP, which has no texts"},
    BadSource{"NameSelectsNoColumn", "SupportedLangs.tsv",
              [](std::string& s) { Replace(s, "pt\tPortuguese_Brazil\t", "pt\tPortuguese\t"); },
              "the NAME of pt must select the column Portuguesebrazil"},
    BadSource{"FallbackNotFirst", "SupportedLangs.tsv",
              [](std::string& s) { Replace(s, "en_GB\tEnglish_United_Kingdom\t\n", ""); },
              "the first row (the fallback language) must be en_GB"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
