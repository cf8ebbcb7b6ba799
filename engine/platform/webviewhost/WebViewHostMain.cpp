// The desktop web view's own process: one GTK window holding a WebKit view, driven by the
// game over its standard input and output (see WebViewProtocol.h). It quits when told to,
// and when the game's end of the channel closes (the game quit or died).
#include "engine/platform/WebViewProtocol.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
namespace proto = engine::platform::webviewprotocol;

constexpr const char* kMessageChannel = "app";          // window.webkit.messageHandlers.app
constexpr const char* kMessageScheme = "app-message:";  // the page's fallback: a navigation

// The state shared by the signal handlers and the input watch. One instance lives on main's stack
// and outlasts the main loop.
struct Host {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    // Bytes received but not yet handled; between reads it holds at most an unfinished line.
    std::string input;
    bool quitting = false;
};

void Send(const std::string& word, const std::string& payload = {}) {
    const std::string line = proto::Line(word, payload);
    size_t done = 0;
    // A pipe may accept only part of a line, so the rest is written from where the last write
    // stopped.
    while (done < line.size()) {
        const ssize_t n = write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) return;   // the game has gone; the input watch ends the loop
        done += size_t(n);
    }
}

// The flag makes a second call harmless and also stops OnInput from handling further lines.
void Quit(Host& host) {
    if (host.quitting) return;
    host.quitting = true;
    gtk_main_quit();
}

// "a%20b" becomes "a b". GLib returns null for a malformed escape, and the text is then passed on
// undecoded.
std::string PercentDecode(const std::string& text) {
    gchar* decoded = g_uri_unescape_string(text.c_str(), nullptr);
    std::string out = decoded ? decoded : text;
    g_free(decoded);
    return out;
}

void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // The conversion allocates a new string that must be freed; `value` belongs to `result` and
    // must not be.
    gchar* text = value ? jsc_value_to_string(value) : nullptr;
    Send("message", text ? text : "");
    g_free(text);
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    const gchar* uri = webkit_web_view_get_uri(view);
    Send("loaded", uri ? uri : "");
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
    Send("error", std::string(error ? error->message : "load failed") + " (" + (uri ? uri : "") + ")");
    // FALSE lets WebKit go on to show its own error page.
    return FALSE;
}

// "page#top" gives "page"; null gives an empty string.
std::string WithoutFragment(const char* uri) {
    std::string text = uri ? uri : "";
    const size_t hash = text.find('#');
    return hash == std::string::npos ? text : text.substr(0, hash);
}

// Before a first page there is no current address, and the answer is false.
bool SameDocument(const char* uri, WebKitWebView* view) {
    const char* current = webkit_web_view_get_uri(view);
    return current && WithoutFragment(uri) == WithoutFragment(current);
}

// TRUE means the decision was made here, FALSE leaves it to WebKit. Response decisions are left
// alone, as they carry no navigation action and the cast below would be wrong for them.
gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // Tested before the click rule, so a message gets through whether a link or a script started
    // the navigation. For example, "app-message:buy%20now" sends "buy now", and ignoring the
    // decision keeps the current page in place.
    if (uri && std::strncmp(uri, kMessageScheme, std::strlen(kMessageScheme)) == 0) {
        Send("message", PercentDecode(uri + std::strlen(kMessageScheme)));
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Links leave only through the game (its gate and its link opener): a click on the page
    // never navigates away from it or opens a window. Moving within the page is fine.
    const bool click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    // New windows are refused whatever asked for them. In the same window only link clicks are
    // held back, so the game's own "load" passes.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || (click && uri && !SameDocument(uri, view))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    // The window stays; the game decides (as if its back key were pressed).
    Send("back");
    // TRUE stops GTK's default handling, which would destroy the window and the view in it.
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    Send("back");
    // The key is consumed, so the page does not see Escape; other keys go on to it.
    return TRUE;
}

// Carries out one complete line from the game. An unknown word is ignored.
void Handle(Host& host, const std::string& line) {
    auto [word, payload] = proto::Split(line);
    if (word == "init") {
        // "<transparent 0|1> <user agent>"
        WebKitSettings* settings = webkit_web_view_get_settings(host.view);
        // Skips the flag and the space: "0 Agent" gives "Agent". With just "1" there is no agent,
        // and WebKit keeps its default.
        const std::string agent = payload.size() > 2 ? payload.substr(2) : std::string();
        if (!agent.empty()) webkit_settings_set_user_agent(settings, agent.c_str());
        if (!payload.empty() && payload[0] == '1') {
            GdkRGBA clear{0, 0, 0, 0};
            webkit_web_view_set_background_color(host.view, &clear);
        }
    } else if (word == "load") {
        webkit_web_view_load_uri(host.view, payload.c_str());
    } else if (word == "eval") {
        // Length -1 means the script ends at its null character. No callback is given, so its
        // result and any script error are dropped.
        webkit_web_view_evaluate_javascript(host.view, payload.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    } else if (word == "show") {
        // The view was added but not shown, so the window's children have to be shown with it.
        gtk_widget_show_all(host.window);
        gtk_window_present(GTK_WINDOW(host.window));
    } else if (word == "hide") {
        gtk_widget_hide(host.window);
    } else if (word == "place") {
        int x = 0, y = 0, w = 0, h = 0;
        // All four numbers must parse and the size must be positive, as GTK requires: "10 20 0
        // 300" changes nothing.
        if (std::sscanf(payload.c_str(), "%d %d %d %d", &x, &y, &w, &h) == 4 && w > 0 && h > 0) {
            gtk_window_move(GTK_WINDOW(host.window), x, y);
            gtk_window_resize(GTK_WINDOW(host.window), w, h);
        }
    } else if (word == "clearcookies") {
        WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(webkit_web_view_get_context(host.view));
        // A time span of 0 clears cookies of any age. The call is asynchronous and completion is
        // not reported.
        webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr, nullptr, nullptr);
    } else if (word == "close") {
        Quit(host);
    }
}

// Each call makes one read of up to 4096 bytes and handles the lines that are now complete. If
// "show\nhi" arrives, "show" is carried out and "hi" waits for the rest.
gboolean OnInput(GIOChannel*, GIOCondition condition, gpointer data) {
    Host& host = *static_cast<Host*>(data);
    // Checked before hang-up, so commands still in the pipe when the game closes it are handled
    // first; a later read then returns 0 and quits.
    if (condition & G_IO_IN) {
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            host.input.append(buffer, size_t(n));
            size_t end;
            // Lines that follow "close" in the same read are not handled.
            while (!host.quitting && (end = host.input.find('\n')) != std::string::npos) {
                const std::string line = host.input.substr(0, end);
                host.input.erase(0, end + 1);
                Handle(host, line);
            }
            // FALSE removes the watch, TRUE keeps it for the next input.
            return host.quitting ? FALSE : TRUE;
        }
    }
    Quit(host);   // end of input or an error: the game has gone
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "webview_host: no display\n");
        return 2;
    }
    Host host;
    host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(host.window), "More apps");
    gtk_window_set_default_size(GTK_WINDOW(host.window), 1280, 720);
    gtk_window_set_keep_above(GTK_WINDOW(host.window), TRUE);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Connected before the channel is registered, so no message can arrive without a listener.
    g_signal_connect(content, (std::string("script-message-received::") + kMessageChannel).c_str(),
                     G_CALLBACK(OnScriptMessage), &host);
    webkit_user_content_manager_register_script_message_handler(content, kMessageChannel);
    // The view has to be created with this manager, or the page would not have the message
    // channel.
    host.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
    g_signal_connect(host.view, "load-changed", G_CALLBACK(OnLoadChanged), &host);
    g_signal_connect(host.view, "load-failed", G_CALLBACK(OnLoadFailed), &host);
    g_signal_connect(host.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &host);
    g_signal_connect(host.window, "delete-event", G_CALLBACK(OnDelete), &host);
    g_signal_connect(host.window, "key-press-event", G_CALLBACK(OnKey), &host);
    // The window now owns the view, and destroying it at the end releases both.
    gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(host.view));

    GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, &host);
    // The watch holds its own reference to the channel.
    g_io_channel_unref(input);

    // Sent once all handlers are in place. The window stays hidden until "show" arrives.
    Send("ready");
    gtk_main();
    gtk_widget_destroy(host.window);
    return 0;
}
