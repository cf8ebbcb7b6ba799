#pragma once

// Registers the front end's screens, buttons and widgets.
void RegisterFrontend();
