#pragma once

#include "platform/support/SupportDefs.h"

#include <string>

// Path text helpers shared by the storage classes.

// The absolute form of path (taken from the current directory when relative)
// with "//", "." and ".." resolved as text. B_OK or an error status.
status_t normalized_absolute_path(const char* path, std::string* result);

// Splits an absolute normalised path into its directory and leaf. The root
// splits into "/" and ".".
void split_path(const std::string& path, std::string* directory, std::string* leaf);

// directory + "/" + leaf without doubling the slash.
std::string join_path(const std::string& directory, const std::string& leaf);
