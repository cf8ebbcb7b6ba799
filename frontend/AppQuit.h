#pragma once
#include <functional>

// Ends the app from a screen: the loop's quit, or `hook` when one is set (tests).
struct AppQuit {
    static inline std::function<void()> hook;
    static void Quit();
};
