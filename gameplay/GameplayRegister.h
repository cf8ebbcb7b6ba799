#pragma once

// Registers the game manager and the event bus.
void RegisterGameplay();
