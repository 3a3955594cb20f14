#pragma once

#include <ctime>
#include <string>

// Where a picture saved from the window goes: the user's pictures folder
// (XDG_PICTURES_DIR of user-dirs.dirs), else ~/Pictures, else HOME. A
// missing pictures folder is made only inside an existing HOME. "" when
// there is no HOME at all.
std::string picture_folder();
// The file name of a picture of that model taken at that time:
// "<model without its extension>-YYYYMMDD-HHMMSS.png".
std::string picture_name(const std::string& model, std::time_t when);
