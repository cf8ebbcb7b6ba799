#pragma once

// Registers the text service and its sheet decoder.
void RegisterLocalisation();
