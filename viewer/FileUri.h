#pragma once

#include <string>

// The path a command-line argument names: a local file:// URI (as a desktop
// entry's %U passes it) decoded, anything else as it is.
std::string path_of_argument(const std::string& argument);
