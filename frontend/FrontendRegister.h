#pragma once

void RegisterFrontend();
