#include "app/Register.h"

namespace game {

void RegisterAll() {
    // Each module adds its Register() call here, engine modules first.
}

} // namespace game
