#pragma once

// Registers the audio types (channels, the sound service, the game's sound facade).
void RegisterAudio();
