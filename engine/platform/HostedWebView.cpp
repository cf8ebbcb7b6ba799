#include "engine/platform/HostedWebView.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebViewProtocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace engine::platform {
namespace proto = webviewprotocol;
namespace {

// The constructor adds a view and the destructor removes it, so the list holds no dead pointers.
// It owns nothing.
std::vector<HostedWebView*>& Live() {
    static std::vector<HostedWebView*> views;
    return views;
}

// Waits up to `seconds` for the child to end; true once it is reaped.
bool WaitFor(pid_t pid, double seconds) {
    // waitpid has no time-out of its own, so the child is polled every 5 ms against a clock that
    // wall-time changes do not move.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as ended; otherwise
        // the loop would run to its deadline for nothing.
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Blocks the caller in growing steps: 1.5 s for the child to quit by itself, 0.5 s more after
// SIGTERM, then SIGKILL, which cannot be caught, and a wait without limit so that no zombie is
// left.
void Reap(pid_t pid) {
    if (pid <= 0 || WaitFor(pid, 1.5)) return;
    kill(pid, SIGTERM);
    if (WaitFor(pid, 0.5)) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

HostedWebView::HostedWebView(std::filesystem::path program, GameWindow gameWindow)
    : program_(std::move(program)), gameWindow_(std::move(gameWindow)) {
    Live().push_back(this);
}

HostedWebView::~HostedWebView() {
    *alive_ = false;
    std::erase(Live(), this);
    Stop();
}

std::filesystem::path HostedWebView::DefaultProgram() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : exe.parent_path()) / "webview_host";
}

void HostedWebView::PumpAll() {
    // A callback may create or destroy views, so the loop runs over a copy and looks each view up
    // again before touching it. A view created meanwhile has its turn at the next call.
    const std::vector<HostedWebView*> views = Live();
    for (HostedWebView* view : views)
        if (std::find(Live().begin(), Live().end(), view) != Live().end()) view->Pump();
}

bool HostedWebView::Start() {
    if (access(program_.c_str(), X_OK) != 0) {
        FallBack("the page program " + program_.string() + " is missing");
        return false;
    }
    int pair[2];
    // Both ends close on exec. The copies made by dup2 do not inherit that flag, so the child
    // keeps its end only as descriptors 0 and 1.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        FallBack(std::string("no channel to the page program (") + std::strerror(errno) + ")");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's input and output are its end of the channel; no other descriptor of the
    // game goes with it.
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    // Closes from descriptor 3 up; 2 stays open, so the child's error output goes where the game's
    // does.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const std::string path = program_.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the child's end, or recv would never report the end of
    // the stream once the child is gone.
    close(pair[1]);
    if (error != 0) {
        close(pair[0]);
        FallBack("the page program could not start (" + std::string(std::strerror(error)) + ")");
        return false;
    }
    pid_ = pid;
    fd_ = pair[0];
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

void HostedWebView::Init(WebViewCallbacks callbacks, const WebViewOptions& options) {
    callbacks_ = std::move(callbacks);
    options_ = options;
    if (fellBack_ || (fd_ < 0 && !Start())) return;
    Send("init", std::string(options.transparent ? "1" : "0") + " " + options.userAgent);
}

void HostedWebView::Load(const std::string& url) {
    lastUrl_ = url;
    loaded_ = false;
    if (fellBack_) return standIn_.Load(url);
    Log::Info("Web view page: " + url);
    Send("load", url);
}

void HostedWebView::EvaluateScript(const std::string& script) {
    if (fellBack_) return standIn_.EvaluateScript(script);
    Send("eval", script);
}

void HostedWebView::SetMargins(const WebViewMargins& margins) {
    margins_ = margins;
    // While hidden the margins are only kept; SetVisible sends the place when the page is next
    // shown.
    if (!fellBack_ && visible_) Place();
}

void HostedWebView::SetVisible(bool visible) {
    if (fellBack_) return standIn_.SetVisible(visible);
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) Place();
    Send(visible ? "show" : "hide");
}

void HostedWebView::ClearCookies() {
    if (!fellBack_) Send("clearcookies");
}

void HostedWebView::Place() {
    if (!gameWindow_) return;
    const std::optional<DesktopRect> game = gameWindow_();
    if (!game || game->width <= 0 || game->height <= 0) return;
    // Margins are in the app's screen pixels; the page window covers the game's window less them.
    const AppFacts& facts = Platform::Facts();
    // With a game window 960 wide and an app screen of 1920, sx is 0.5: margins of 100 left and
    // right move x by 50 and leave a width of 860. The max keeps a screen size of 0 from dividing
    // by zero.
    const double sx = double(game->width) / std::max(1, facts.ScreenWidth());
    const double sy = double(game->height) / std::max(1, facts.ScreenHeight());
    const int x = game->x + int(std::lround(margins_.left * sx));
    const int y = game->y + int(std::lround(margins_.top * sy));
    const int w = game->width - int(std::lround((margins_.left + margins_.right) * sx));
    const int h = game->height - int(std::lround((margins_.top + margins_.bottom) * sy));
    if (w <= 0 || h <= 0) return;
    Send("place", std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
}

void HostedWebView::Send(const std::string& word, const std::string& payload) {
    if (fd_ < 0) return;
    outbox_ += proto::Line(word, payload);
    Flush();
}

void HostedWebView::Flush() {
    while (fd_ >= 0 && !outbox_.empty()) {
        // Without MSG_NOSIGNAL, writing to a child that has gone would raise SIGPIPE, which by
        // default ends the game. A partial write leaves the remainder at the front of outbox_, so
        // the order of bytes holds.
        const ssize_t n = send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outbox_.erase(0, size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;   // next frame
        FallBack("the page program stopped listening");
        return;
    }
}

void HostedWebView::Pump() {
    if (fd_ < 0) return;
    Flush();
    char buffer[4096];
    bool ended = false;
    while (fd_ >= 0) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            inbox_.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Zero means the child closed its end. The loop's other way out, a would-block error, only
        // means that nothing more is there for now.
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Each line's callback may destroy this view.
    std::weak_ptr<bool> alive = alive_;
    size_t end;
    // Only whole lines are handled: "loaded a\nmess" gives one line and leaves "mess" in inbox_
    // until its end arrives.
    while ((end = inbox_.find('\n')) != std::string::npos) {
        const std::string line = inbox_.substr(0, end);
        inbox_.erase(0, end + 1);
        Handle(line);
        // Once the view is destroyed no member may be touched, so the test uses only the local
        // weak pointer.
        if (alive.expired() || !*alive.lock()) return;
    }
    // Comes after the lines, so a "loaded" sent just before the child ended still counts and the
    // page is not loaded twice.
    if (ended) FallBack("the page program has ended");
}

void HostedWebView::Handle(const std::string& line) {
    auto [word, payload] = proto::Split(line);
    if (word == "message") {
        if (callbacks_.onMessage) callbacks_.onMessage(payload);
    } else if (word == "loaded") {
        loaded_ = true;
        if (callbacks_.onLoaded) callbacks_.onLoaded(payload);
    } else if (word == "error") {
        if (callbacks_.onError) callbacks_.onError(payload);
    } else if (word == "back") {
        if (World::HasCurrent()) input::Input::InjectBackKey();
    }
}

void HostedWebView::FallBack(const std::string& reason) {
    // Happens once per view and is not undone. Stop may block here while the child is reaped.
    if (fellBack_) return;
    fellBack_ = true;
    Log::Warning("Web view: " + reason + "; no page is shown (desktop stand-in)");
    Stop();
    standIn_.Init(callbacks_, options_);
    standIn_.SetVisible(visible_);
    // A page asked for still reports its load, so whoever waits for it goes on (and can close).
    if (!lastUrl_.empty() && !loaded_) standIn_.Load(lastUrl_);
}

void HostedWebView::Stop() {
    if (fd_ >= 0) {
        // One attempt without waiting to send what is left plus "close". If the socket is full,
        // the shutdown below still gives the child an end of input. With fd_ at -1 and pid_ at 0
        // afterwards, a second Stop does nothing.
        outbox_ += proto::Line("close");
        send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        outbox_.clear();
        shutdown(fd_, SHUT_WR);
        close(fd_);
        fd_ = -1;
    }
    if (pid_ > 0) Reap(pid_);
    pid_ = 0;
}

} // namespace engine::platform
