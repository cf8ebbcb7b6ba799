/*
 * Lays the command line over built-in defaults, registers every type and runs the app, or exits
 * with 2 when parsing yields no config.
 */
#include "app/Register.h"
#include "engine/app/App.h"

int main(int argc, char** argv) {
    engine::app::AppConfig defaults;
    defaults.title = "Brackenfold";
    defaults.appName = "brackenfold";
    defaults.firstScene = "Splash";
    auto config = engine::app::ParseArgs(argc, argv, defaults);
    if (!config) return 2;
    game::RegisterAll();
    engine::app::App app(*config);
    return app.Run();
}
