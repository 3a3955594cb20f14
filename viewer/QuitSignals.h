#pragma once

#include "platform/app/Messenger.h"

// SIGINT and SIGTERM end the interactive viewer as its Quit does. Blocked
// first, before any other thread is made, so that every thread leaves them
// to the one that waits for them; that one starts once the application is
// there and asks it to quit; a second signal ends the process at once.
void block_quit_signals();
void quit_on_signals(BMessenger application);
