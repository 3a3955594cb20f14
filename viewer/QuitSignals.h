#pragma once

// SIGINT and SIGTERM end the interactive viewer as its Quit does: a thread
// of their own waits for them and asks the application to quit; a second
// one ends the process at once. Call before any other thread is made, so
// that every thread leaves the signals to that one.
void quit_on_signals();
