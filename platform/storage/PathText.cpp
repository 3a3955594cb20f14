/*
 * Works on path text alone, without looking at the disk except to ask for the current directory.
 * Components are collected on a stack that ".." pops, then joined again with single slashes, so
 * links are not followed.
 */
#include "platform/storage/PathText.h"

#include "platform/storage/StorageDefs.h"

#include <unistd.h>
#include <cerrno>
#include <vector>

status_t normalized_absolute_path(const char* path, std::string* result)
{
  if (path == nullptr || path[0] == '\0')
    return B_BAD_VALUE;
  std::string full;
  if (path[0] != '/') {
    char cwd[B_PATH_NAME_LENGTH];
    // ERANGE: the working directory's path is longer than the buffer.
    if (getcwd(cwd, sizeof(cwd)) == nullptr)
      return errno == ERANGE ? B_NAME_TOO_LONG : status_from_errno(errno);
    full = cwd;
    full += '/';
  }
  full += path;

  std::vector<std::string> parts;
  size_t start = 0;
  // For "/a/../b" the parts are empty, "a", ".." and "b": "a" is pushed, then popped, and the
  // result is "/b".
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos)
      slash = full.size();
    std::string part = full.substr(start, slash - start);
    if (part == "..") {
      // At the root ".." has nothing to pop and is dropped, so "/../a" gives "/a".
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts)
    out += "/" + part;
  if (out.empty())
    out = "/";
  // The limit counts the terminator, so the longest accepted result has 1023 characters.
  if (out.size() >= B_PATH_NAME_LENGTH)
    return B_NAME_TOO_LONG;
  *result = out;
  return B_OK;
}

void split_path(const std::string& path, std::string* directory, std::string* leaf)
{
  if (path == "/") {
    *directory = "/";
    *leaf = ".";
    return;
  }
  // For "/a" the slash is at 0, and an empty directory would be wrong, hence the "/".
  size_t slash = path.rfind('/');
  *directory = slash == 0 ? "/" : path.substr(0, slash);
  *leaf = path.substr(slash + 1);
}

std::string join_path(const std::string& directory, const std::string& leaf)
{
  if (!directory.empty() && directory.back() == '/')
    return directory + leaf;
  return directory + "/" + leaf;
}
