/*
 * Checks window fitting against a table: a request within the display comes back unchanged, even
 * at the exact limit, and an oversized one shrinks in proportion.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"

using engine::app::FitWindowSize;

TEST(WindowSizeTest, AWindowTooLargeForTheDisplayShrinksKeepingItsShape) {
    struct Case { int w, h, maxW, maxH, wantW, wantH; };
    const Case cases[] = {
        {1280, 720, 1920, 1080, 1280, 720},  // fits: as asked
        {1280, 720, 1280, 720, 1280, 720},   // exactly fits
        {1280, 720, 800, 600, 720, 405},     // too wide
        {1280, 720, 1600, 600, 960, 540},    // too tall
        {1280, 720, 0, 0, 1280, 720},        // no display size known
    };
    for (const Case& c : cases) {
        const auto [w, h] = FitWindowSize(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(w, c.wantW) << c.maxW << "x" << c.maxH;
        EXPECT_EQ(h, c.wantH) << c.maxW << "x" << c.maxH;
    }
}
