#pragma once

#include "platform/support/SupportDefs.h"

#include <string>

// Opens a file for reading without ever blocking: a FIFO or a device opened
// plainly can wait for a writer for good. Only a regular file is kept.
// Returns the descriptor, or -1 with the status and a short lower-case
// reason ("is a directory", "not a regular file", "permission denied", ...).
int open_regular_file(const char* path, status_t* status, std::string* reason);

// The lower-case text of an errno value, for one-line messages.
std::string errno_text(int error);
