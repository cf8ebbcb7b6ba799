#pragma once
#include "support/EngineTest.h"

#include "crosspromotion/CrossPromotionalParentsGate.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "crosspromotion/CrossPromotionalWebViewManager.h"
#include "engine/platform/HttpListener.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/platform/WebView.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace crosspromotest {

namespace cp = Orvex::CrossPromotion;

// Records the outside links handed to the operating system.
class RecordingOpener final : public engine::platform::UrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

// Counts each of the tool's four events.
struct EventCounts {
    int opened = 0, closed = 0, completed = 0, failed = 0;
};

// What the loopback page server answers for one path.
struct PageAnswer {
    int status = 200;
    std::string body;
    std::string location;   // a redirect's target path, below the tool's folder
    bool stall = false;     // hold the request until the test ends
};

// The tool over a loopback page server, scripted web views and a recording link opener,
// with the shipped offline page, icon, settings and gate template in the test's folders.
class CrossPromoTest : public testsupport::EngineTest {
public:
    using Answer = PageAnswer;

protected:

    void SetUp() override;
    void TearDown() override;

    // What the server answers for `path`; unknown paths answer 404 "not here".
    void Serve(const std::string& path, Answer answer);
    std::string ServerBase() const;   // "http://127.0.0.1:<port>/crosspromotionaltool"
    std::vector<std::string> RequestedPaths();

    // The tool manager pointed at the loopback server, with its events counted.
    cp::CrossPromotionalToolManager& Tool();
    // The scripted web view of the open page, or null.
    engine::platform::ScriptedWebView* View() const;
    cp::CrossPromotionalParentsGate* Gate() const;

    // Steps frames (sleeping a little between them, for the HTTP worker) until `done` holds;
    // false when it did not within a generous bound.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 4000);
    // Opens the page and steps until a web view has loaded an address.
    bool OpenPage();
    // Opens the page, lets it report that it finished loading and lets the slide-in end.
    bool OpenAndShowPage();

    engine::platform::HttpListener server;
    std::vector<std::string> opened;   // links handed to the operating system
    EventCounts events;
    int openedCallbacks = 0;

private:
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requested_;
    std::vector<Brackenfold::MulticastEvent<>::Scoped> listeners_;
    bool toolReady_ = false;
};

} // namespace crosspromotest
