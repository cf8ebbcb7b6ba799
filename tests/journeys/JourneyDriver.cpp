/*
 * Plays the game from the outside for the journey tests: boots a headless app, steps its frames,
 * finds objects where a player would see them and taps them. SetUp prepares a private folder and
 * replaces the network, HTTP and link services; Boot must then create the app before any helper
 * steps a frame. ScreenRect turns UI and world objects into screen rectangles, on which the
 * lookups and taps rest. Helpers such as ToHeroSelect and ThroughTutorial chain these into whole
 * stretches of play. A fatal assertion leaves only the helper it is in, so callers have to check
 * HasFatalFailure before going on.
 */
#include "tests/journeys/JourneyDriver.h"

#include <algorithm>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/AppQuit.h"
#include "frontend/widgets/OverlayManager.h"
#include "frontend/widgets/PauseButton.h"
#include "gameplay/EventManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "localisation/LanguageController.h"
#include "support/EngineTest.h"
#include "tests/gameplay/levels/AutoPlayer.h"

namespace journey {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

namespace {

// GameConfig passes no screen size, so these must agree with the one the app uses by itself.
constexpr float kScreenW = 1920, kScreenH = 1080;

// A partly visible rectangle counts, but one that only touches the edge, such as x = 1920, or has
// no area does not.
bool OnScreen(const Rect& r) {
    return r.width > 0 && r.height > 0 && r.xMax() > 0 && r.x < kScreenW && r.yMax() > 0 && r.y < kScreenH;
}

Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Climbs from the object hit towards the root, so hitting a label inside a button counts as
// hitting the button. Hitting a parent of the wanted object does not count, and neither does
// hitting nothing.
bool Within(const GameObject* hit, const GameObject& go) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &go) return true;
    return false;
}

// The page and icon servers are out of reach: nothing leaves the machine in a journey.
class NoServers final : public engine::platform::HttpClient {
public:
    void Get(const std::string&, double, Callback callback) override {
        // The failure is posted to the main thread instead of being delivered inside Get, so the
        // caller has finished its request before the answer comes.
        engine::MainThread::Post([callback = std::move(callback)] {
            engine::platform::HttpResult r;
            r.error = "no route to the server";
            callback(r);
        });
    }
};

class RecordedLinks final : public engine::platform::UrlOpener {
public:
    explicit RecordedLinks(std::vector<std::string>* links) : links_(links) {}
    bool Open(const std::string& url) override {
        links_->push_back(url);
        return true;
    }

private:
    // Not owned: the list has to outlive this opener.
    std::vector<std::string>* links_;
};

// Puts back the static state that would otherwise carry over within the process. Quit calls it as
// well, so that a following Boot starts with nothing but what was saved to disk.
void ResetRunState() {
    GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
    GameManager::SELECTED_CHAPTER = 0;
    GameManager::CurrentActiveScreen = "Splash";
    PauseButton::canPause = true;
    OverlayManager::OverlaysOpen.clear();
    DataManager::ResetForTests();
    LanguageController::ResetForTests();
    EventManager::ClearAll();
    CoinManager::ResetCoins();
}

} // namespace

void JourneyTest::SetUp() {
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(true);
    testsupport::RegisterAllOnce();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id and the test name together keep journeys that run at the same time apart.
    dir = fs::temp_directory_path() / ("journey_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    engine::assets::Resources::ClearCache();
    engine::platform::Platform::Reset();
    // online unless the journey takes the network away
    auto network = std::make_unique<engine::platform::FixedReachability>();
    // The bare pointer is taken before the move gives ownership to Platform, and is good only
    // until the reset in TearDown. The member needs this-> because the local variable hides it.
    this->network = network.get();
    engine::platform::Platform::SetNetwork(std::move(network));
    engine::platform::Platform::SetHttp(std::make_unique<NoServers>());
    engine::platform::Platform::SetUrls(std::make_unique<RecordedLinks>(&links));
    engine::MainThread::MarkCurrentAsMain();
    AppQuit::hook = [] {};
    ResetRunState();
    log = std::make_unique<engine::LogCapture>();
}

void JourneyTest::TearDown() {
    // The app goes first, while the platform services, the resources and the log it may still use
    // on the way down are in place.
    app.reset();
    ResetRunState();
    AppQuit::hook = nullptr;
    engine::assets::Resources::ClearCache();
    engine::platform::Platform::Reset();
    log.reset();
    std::error_code ec;
    // With the error code a failed removal is ignored instead of throwing out of TearDown.
    fs::remove_all(dir, ec);
}

engine::app::AppConfig JourneyTest::GameConfig() const {
    engine::app::AppConfig config;
    config.title = "Brackenfold";
    config.appName = "brackenfold";
    config.firstScene = "Splash";
    // Read when Boot builds the app, so a test with its own assets has to set assetsDir before
    // that.
    config.assetsDir = assetsDir;
    // The folder stays until TearDown, so a second Boot in the same journey finds the progress of
    // the first run.
    config.dataDir = (dir / "data").string();
    config.headless = true;
    return config;
}

void JourneyTest::Boot() {
    // Assigning the new app alone would build it while the old one was still alive; the reset ends
    // the old one first.
    app.reset();
    engine::assets::Resources::ClearCache();
    app = std::make_unique<engine::app::App>(GameConfig());
    ASSERT_TRUE(app->Boot());
}

// Ends the run in order: the quit message, the shutdown hooks, then the app itself. The hooks run
// while the app still exists. Without an app it does nothing, so calling it twice does no harm.
void JourneyTest::Quit() {
    if (!app) return;
    app->world().SendApplicationQuit();
    for (auto& hook : app->shutdownHooks) hook();
    app.reset();
    // what is still waiting for the disk now would die with the process
    EXPECT_EQ(engine::BackgroundFileWriter::Pending(), 0u) << "saves left unwritten when the app ended";
    ResetRunState();
}

void JourneyTest::Frames(int n) {
    for (int i = 0; i < n; ++i) app->Step();
}

// Tests the condition before stepping, so one that already holds costs no frame, and once more
// after the last step. With maxFrames at 0 it is still tested once.
bool JourneyTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app->Step();
    }
    return done();
}

// Looks for the scene before it looks for an advert, so an advert drawn over the wanted scene is
// left for the caller. An advert that cannot be closed ends the wait with false.
bool JourneyTest::WaitForScene(const std::string& scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Scene() == scene) return true;
        // an advert on the way is sat through and closed, its time not counted
        if (AdvertShown() && !SitThroughAdvert()) return false;
        app->Step();
    }
    return Scene() == scene;
}

std::string JourneyTest::Scene() const { return engine::scene::SceneManager::GetActiveSceneName(); }

// UI objects are measured through their canvas, other objects through their collider and the main
// camera. Empty means not drawable at present: inactive, no enabled canvas or collider, or no
// camera. An object with a RectTransform but no canvas does not fall back to its collider. A
// result may still lie off the screen; callers test that with OnScreen.
std::optional<Rect> JourneyTest::ScreenRect(GameObject& go) {
    if (!go.activeInHierarchy()) return std::nullopt;
    if (auto* rt = go.GetComponent<engine::ui::RectTransform>()) {
        auto* canvas = go.GetComponentInParent<engine::ui::Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
        // Canvas units become pixels by the root's scale: at 1.5, a rectangle 100 wide at x = 40
        // becomes 150 wide at x = 60.
        const float k = canvas->rootCanvas().scaleFactor();
        const Rect r = rt->CanvasPlacement().rect;
        return Rect{r.x * k, r.y * k, r.width * k, r.height * k};
    }
    if (auto* col = go.GetComponent<engine::physics::Collider2D>()) {
        auto* camera = engine::render::Camera::main();
        if (!camera || !col->isActiveAndEnabled()) return std::nullopt;
        const engine::physics::Bounds b = col->bounds();
        const auto a = camera->WorldToScreenPoint(b.min());
        const auto z = camera->WorldToScreenPoint(b.max());
        // Taking the smaller corner and the absolute difference keeps width and height positive
        // whichever way the corners come out.
        return Rect{std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)};
    }
    return std::nullopt;
}

// Passes over objects of the same name that are inactive or off the screen; if several are
// visible, the last one found is returned. Being covered by something else does not matter here,
// that is what Reachable tests.
GameObject* JourneyTest::Drawn(const std::string& name) {
    GameObject* found = nullptr;
    for (engine::Transform* t : GameObject::FindObjectsOfType<engine::Transform>()) {
        GameObject* go = &t->gameObject();
        if (go->name() != name) continue;
        auto r = ScreenRect(*go);
        if (r && OnScreen(*r)) found = go;
    }
    return found;
}

::testing::AssertionResult JourneyTest::Reachable(const std::string& name) const {
    GameObject* go = Drawn(name);
    if (!go) return ::testing::AssertionFailure() << "\"" << name << "\" is not drawn in " << Scene();
    // Drawn returned the object only because it had a rectangle, and no frame has passed since, so
    // this one cannot be empty.
    const Vector2 at = Centre(*ScreenRect(*go));
    // Only the centre is probed, which is also the point Tap uses: an object covered elsewhere
    // still counts as reachable.
    GameObject* hit = engine::ui::EventSystem::current().Raycast(at);
    if (!Within(hit, *go))
        return ::testing::AssertionFailure() << "\"" << name << "\" in " << Scene() << " is covered at (" << at.x << ", "
                                             << at.y << ") by " << (hit ? "\"" + hit->name() + "\"" : "nothing");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult JourneyTest::TapObject(GameObject& go, int framesAfter) {
    // Takes the object itself, for names that occur more than once, such as the Play buttons of
    // the cards.
    auto r = ScreenRect(go);
    if (!r || !OnScreen(*r)) return ::testing::AssertionFailure() << "\"" << go.name() << "\" is not drawn";
    const Vector2 at = Centre(*r);
    GameObject* hit = engine::ui::EventSystem::current().Raycast(at);
    if (!Within(hit, go))
        return ::testing::AssertionFailure() << "\"" << go.name() << "\" in " << Scene() << " is covered by "
                                             << (hit ? "\"" + hit->name() + "\"" : "nothing");
    TapAt(at, framesAfter);
    return ::testing::AssertionSuccess();
}

std::vector<GameObject*> JourneyTest::AllDrawn(const std::string& name) {
    std::vector<GameObject*> out;
    for (engine::Transform* t : GameObject::FindObjectsOfType<engine::Transform>()) {
        GameObject* go = &t->gameObject();
        if (go->name() != name) continue;
        if (auto r = ScreenRect(*go); r && OnScreen(*r)) out.push_back(go);
    }
    // Reading order: higher rows first, as y grows upwards, then left to right. Up to 20 pixels of
    // difference count as one row, so y = 700 and y = 690 are ordered by x, while y = 700 comes
    // before y = 500.
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        const Rect ra = *ScreenRect(*a), rb = *ScreenRect(*b);
        if (std::abs(ra.y - rb.y) > 20) return ra.y > rb.y;
        return ra.x < rb.x;
    });
    return out;
}

std::vector<GameObject*> JourneyTest::CardPlayButtons() {
    std::vector<GameObject*> out;
    // The rfind from position 0 is a prefix test, so any ending after CardNormal will do. Only the
    // direct parent is looked at.
    for (GameObject* go : AllDrawn("Play"))
        if (go->transform().parent() && go->transform().parent()->gameObject().name().rfind("CardNormal", 0) == 0)
            out.push_back(go);
    return out;
}

// Picks the start button whose middle is nearest to the middle of the screen, x = 960. A button
// 200 wide at x = 860 has distance 0 and beats one at x = 1300, which has 440. Returns null when
// none is drawn.
GameObject* JourneyTest::ActiveCoverStart() {
    GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (GameObject* go : AllDrawn("StartButton")) {
        auto r = ScreenRect(*go);
        const float d = std::abs(r->x + r->width / 2 - kScreenW / 2);
        if (d < bestDistance) bestDistance = d, best = go;
    }
    return best;
}

void JourneyTest::StartActiveCover(const std::string& level) {
    ASSERT_TRUE(Tap("CoverFlowButton"));
    ASSERT_TRUE(WaitForScene("LevelCoverFlow", 60));
    // The active cover is chosen by position, so any movement on entering the scene should be over
    // first.
    Frames(60);
    GameObject* start = ActiveCoverStart();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(TapObject(*start));
    EXPECT_TRUE(WaitForScene(level, 60 * 12));
}

void JourneyTest::ToHeroSelect(bool firstStart) {
    Boot();
    ASSERT_EQ(Scene(), "Splash");
    ASSERT_TRUE(RunUntil([this] { return Scene() == "Landing"; }, 60 * 8));
    Frames(30);
    // the first start's advert, drawn over the landing with the app's name
    if (firstStart) {
        EXPECT_TRUE(AdvertShown());
        EXPECT_TRUE(Shows("Brackenfold"));
        EXPECT_FALSE(Reachable("StartButton"));
    }
    // Succeeds at once when no advert is shown, so the same line serves first and later starts.
    ASSERT_TRUE(SitThroughAdvert());
    ASSERT_TRUE(Tap("StartButton"));
    ASSERT_TRUE(WaitForScene("CharacterSelect", 60));
    Frames(10);
}

void JourneyTest::ThroughTutorial() {
    ToHeroSelect();
    // Without this the journey would go on tapping in whatever scene the failed helper left
    // behind.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_01", 60 * 8));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    EXPECT_GT(playedFrames, 500);  // played, not ended at once
    Frames(60 * 4);                // the stars and the count-up
    ASSERT_TRUE(Tap("ContinueButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8));
    Frames(60);  // the grid slides in
}

::testing::AssertionResult JourneyTest::Tap(const std::string& name, int framesAfter) {
    auto reach = Reachable(name);
    if (!reach) return reach;
    // The object is looked up again, but no frame has run since Reachable, so it is the one just
    // tested.
    TapAt(Centre(*ScreenRect(*Drawn(name))), framesAfter);
    return ::testing::AssertionSuccess();
}

// The injected tap is handled by the frames that follow; with framesAfter at 0 it waits until the
// caller steps.
void JourneyTest::TapAt(Vector2 at, int framesAfter) {
    engine::input::Input::InjectTap(at);
    Frames(framesAfter);
}

void JourneyTest::BackKey(int framesAfter) {
    engine::input::Input::InjectBackKey();
    Frames(framesAfter);
}

std::vector<std::string> JourneyTest::Texts() {
    std::vector<std::string> out;
    for (const auto& e : engine::ui::EventSystem::current().DrawOrder()) {
        auto* t = dynamic_cast<engine::ui::Text*>(e.graphic);
        // The alpha of the element and of the text colour multiply: 0.5 and 0.08 give 0.04 and the
        // text is skipped, 0.5 and 0.2 give 0.1 and it counts.
        if (!t || t->text.empty() || e.alpha * t->color.a < 0.05f) continue;
        auto r = ScreenRect(t->gameObject());
        if (r && OnScreen(*r)) out.push_back(t->text);
    }
    return out;
}

// The whole text of a label has to match, unlike Plays, which accepts a part of the clip's name.
bool JourneyTest::Shows(const std::string& text) {
    const auto texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> JourneyTest::Playing() {
    std::vector<std::string> out;
    // Sources that run but cannot be heard, muted or at zero volume, are left out. A clip playing
    // on two sources is listed twice.
    for (auto* s : GameObject::FindObjectsOfType<engine::audio::AudioSource>())
        if (s->isPlaying() && s->clip && !s->mute && s->EffectiveVolume() > 0) out.push_back(s->clip->name());
    return out;
}

bool JourneyTest::Plays(const std::string& clip) {
    const auto clips = Playing();
    return std::any_of(clips.begin(), clips.end(), [&](const std::string& c) { return c.find(clip) != std::string::npos; });
}

bool JourneyTest::SumGateShown() { return Drawn("Answer1") && Drawn("First") && Drawn("Second"); }

::testing::AssertionResult JourneyTest::AnswerSumGate(bool right) {
    if (!SumGateShown()) return ::testing::AssertionFailure() << "no arithmetic gate in " << Scene();
    // Gives an empty string for an object that is not drawn or has no text. A missing operator
    // then ends in the failure below, and a missing answer is passed over.
    auto drawnText = [](const std::string& name) -> std::string {
        GameObject* go = Drawn(name);
        auto* text = go ? go->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return text ? text->text : std::string();
    };
    const std::string op = drawnText("Operator");
    // Both operands must show numbers, as std::stoi throws on anything else.
    const int a = std::stoi(drawnText("First")), b = std::stoi(drawnText("Second"));
    if (op != "+" && op != "-") return ::testing::AssertionFailure() << "the gate shows the operator \"" << op << "\"";
    const int sum = op == "+" ? a + b : a - b;
    for (const char* name : {"Answer1", "Answer2", "Answer3"}) {
        const std::string shown = drawnText(name);
        // For 3 + 4, right = true skips 5 and taps 7; right = false skips 7 and taps the first
        // other number.
        if (shown.empty() || (std::stoi(shown) == sum) != right) continue;
        return Tap(name);
    }
    return ::testing::AssertionFailure() << "no answer button shows " << (right ? "" : "anything but ") << sum;
}

bool JourneyTest::AdvertShown() { return Drawn("AdvertCloseButton") != nullptr; }

::testing::AssertionResult JourneyTest::SitThroughAdvert(int maxFrames) {
    if (!AdvertShown()) return ::testing::AssertionSuccess();
    // the close button warns while closing would cut the advert short
    RunUntil([] { return !AdvertShown() || !Drawn("AdvertCloseWarning"); }, maxFrames);
    // The advert may have closed by itself during the wait. If the wait ran out instead, the
    // button is tapped even though the warning is still there.
    if (AdvertShown()) {
        auto tapped = Tap("AdvertCloseButton");
        if (!tapped) return tapped;
    }
    Frames(5);
    if (AdvertShown()) return ::testing::AssertionFailure() << "the advert card stays after its close button";
    return ::testing::AssertionSuccess();
}

// The pane may exist before it is in view, so it counts as shown only when it is on the screen and
// its continue button is drawn too.
bool JourneyTest::EndPaneShown() {
    GameObject* pane = GameObject::Find("EndLevelPane");
    if (!pane) return false;
    auto r = ScreenRect(*pane);
    return r && OnScreen(*r) && Drawn("ContinueButton");
}

// Compares in world units, not pixels. Any overlap with the camera's view counts, touching its
// edge does not, and sprites in front are not considered.
bool JourneyTest::SpriteInView(GameObject& go) {
    auto* sprite = go.GetComponent<engine::render::SpriteRenderer>();
    auto* camera = engine::render::Camera::main();
    if (!sprite || !camera || !sprite->isActiveAndEnabled()) return false;
    const Rect view = camera->WorldBounds(), b = sprite->bounds();
    return b.xMax() > view.x && b.x < view.xMax() && b.yMax() > view.y && b.y < view.yMax();
}

::testing::AssertionResult JourneyTest::PlayToEndPane(int maxFrames, const std::function<void()>& watch) {
    GameObject* hero = GameObject::FindWithTag("Hero");
    if (!hero) return ::testing::AssertionFailure() << "no hero in " << Scene();
    levelplay::AutoPlayer player(*hero);
    // The automatic player judges jumps at one physics step a frame.
    const double step = app->world().time().fixedDeltaTime;
    for (int i = 0; i < maxFrames; ++i) {
        if (EndPaneShown()) {
            // Set only on success: the number of frames stepped before the pane was seen.
            playedFrames = i;
            return ::testing::AssertionSuccess();
        }
        // The player was built on this one hero, so it stops thinking when the tag finds none or
        // another. The pointers are only compared here.
        if (GameObject::FindWithTag("Hero") == hero) player.Think();
        engine::platform::Platform::Tick(step);
        app->world().Step(step);
        // Runs after the step and before the next look at the pane, so the watcher also sees the
        // frame in which the pane appears.
        if (watch) watch();
    }
    return ::testing::AssertionFailure() << "the end pane never showed in " << Scene();
}

} // namespace journey
