#include "app/Register.h"
#include "engine/core/Log.h"

int main(int, char**) {
    game::RegisterAll();
    engine::Log::Info("game: no engine loop yet");
    return 0;
}
