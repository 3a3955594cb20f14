#pragma once

#include "platform/support/SupportDefs.h"

#include <string>

namespace platform {

// Chooses the display backend before it opens: "headless" (no OS window;
// tests and snapshots) or "sdl" (a real window per BWindow). Without a
// choice VELURN_DISPLAY decides, and then "sdl". B_NOT_ALLOWED once open.
status_t select_display(const char* backend);

// Opens the display once (BApplication does). On failure error holds a
// one-line reason and every later call fails the same way.
status_t open_display(std::string* error = nullptr);

// "headless" or "sdl" once open, NULL before.
const char* display_backend();

// Ends the display connection (the application does this when it ends);
// windows left over stay hidden from then on.
void close_display();

}  // namespace platform
