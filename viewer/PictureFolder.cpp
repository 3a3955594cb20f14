/*
 * Chooses the folder for saved pictures and builds their file names. The folder is the user's
 * configured one, else Pictures under HOME, else HOME itself; a missing candidate is created if it
 * lies directly in HOME.
 */
#include "viewer/PictureFolder.h"

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>

namespace {

bool is_folder(const std::string& path)
{
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The XDG_PICTURES_DIR line of user-dirs.dirs, "$HOME" expanded; "" when
// there is none or it names HOME itself (the folder was unset).
std::string xdg_pictures(const std::string& home)
{
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string dirs =
      (config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config")
      + "/user-dirs.dirs";
  std::ifstream in(dirs);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The prefix test comes first, so back() is never called on an empty line.
    if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
      continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // With HOME as /home/u, "$HOME/Pics/" becomes /home/u/Pics once the trailing slash is trimmed.
    if (value.compare(0, 5, "$HOME") == 0)
      value = home + value.substr(5);
    while (value.size() > 1 && value.back() == '/')
      value.pop_back();
    if (value.empty() || value[0] != '/' || value == home)
      return std::string();
    return value;
  }
  return std::string();
}

}  // namespace

std::string picture_folder()
{
  const char* env = std::getenv("HOME");
  // A relative HOME counts as unset, and the result is then an empty string.
  std::string home = env != nullptr && env[0] == '/' ? env : "";
  if (!is_folder(home))
    return std::string();
  for (std::string folder : {xdg_pictures(home), home + "/Pictures"}) {
    if (folder.empty())
      continue;
    if (is_folder(folder))
      return folder;
    // One level below HOME at most: nothing above or beside it is made.
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && folder.substr(0, slash) == home
        && mkdir(folder.c_str(), 0755) == 0)
      return folder;
  }
  return home;
}

std::string picture_name(const std::string& model, std::time_t when)
{
  // "a/b.qev" gives the stem "a_b"; a name without a dot is kept whole, and ".qev", whose stem
  // would be empty, stays ".qev".
  std::string stem = model.substr(0, model.find_last_of('.'));
  if (stem.empty())
    stem = model.empty() ? "velurn" : model;
  for (char& c : stem) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20)
      c = '_';
  }
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "-%Y%m%d-%H%M%S", &local);
  return stem + stamp + ".png";
}
