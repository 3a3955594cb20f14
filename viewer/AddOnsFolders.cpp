#include "viewer/AddOnsFolders.h"

#include "platform/storage/Entry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

BPath program_add_ons_folder(const BPath& appDir)
{
  BPath beside(appDir.Path(), "add-ons");
  if (BEntry(beside.Path(), true).IsDirectory())
    return beside;
  BPath installed(appDir.Path(), "../lib/velurn/add-ons");
  if (BEntry(installed.Path(), true).IsDirectory())
    return installed;
  // Neither: the roster runs without readers, as for a missing folder.
  return beside;
}

// Only the folders under the base are made: a home that does not exist (a
// service's, a sandbox's) is not the user's to make.
BPath user_add_ons_folder(bool make)
{
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  BPath base;
  BPath folder;
  if (data != nullptr && data[0] == '/') {
    base.SetTo(data);
    folder.SetTo(data, "velurn/add-ons");
  } else if (home != nullptr && home[0] == '/') {
    base.SetTo(home);
    folder.SetTo(home, ".local/share/velurn/add-ons");
  } else {
    return BPath();
  }
  std::error_code ignored;
  if (make && BEntry(base.Path(), true).IsDirectory())
    std::filesystem::create_directories(folder.Path(), ignored);
  if (!BEntry(folder.Path(), true).IsDirectory())
    return BPath();
  return folder;
}
