/*
 * Quits through the hook when set, otherwise through the running app, or logs a warning.
 */
#include "frontend/AppQuit.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"

void AppQuit::Quit() {
    if (hook) {
        hook();
        return;
    }
    if (engine::app::App* app = engine::app::App::Current()) {
        app->Quit();
        return;
    }
    engine::Log::Warning("Quit asked for with no app loop running");
}
