#pragma once

#include <ctime>
#include <string>
#include <vector>

// The desktop's list of recently used files (an XBEL file shared by every
// program of the session). Adding a file rewrites the list atomically and
// changes nothing but that file's bookmark; a list that cannot be read as
// one (too big, not XBEL, not well-formed) is left as it is.
class RecentFiles {
public:
  explicit RecentFiles(std::string listPath) : fPath(std::move(listPath)) {}

  // $XDG_DATA_HOME/recently-used.xbel, else ~/.local/share/...; "" when
  // there is no home either.
  static std::string DefaultPath();

  // Marks the file as used by this program now. False with a one-line
  // reason when the list was left as it was.
  bool Add(const std::string& path, const std::string& mimeType, std::time_t now,
           std::string* reason = nullptr);
  // This program's files, the latest used first, at most count of them,
  // leaving out those that are no longer regular files.
  std::vector<std::string> Latest(size_t count) const;

  const std::string& Path() const { return fPath; }

  // The largest list read; a longer one is taken as malformed.
  static constexpr size_t kMostBytes = 16 << 20;
  static constexpr const char* kApplication = "Velurn";
  static constexpr const char* kExec = "velurn %u";

private:
  std::string fPath;
};

// Local path and file:// URI, percent-encoded as the desktop writes them.
std::string file_uri_of(const std::string& absolutePath);
