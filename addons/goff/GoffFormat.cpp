#include "addons/goff/GoffFormat.h"

namespace goff {

namespace {

// Takes prefix from the front of word when it is there.
bool Take(std::string_view& word, std::string_view prefix)
{
  if (word.substr(0, prefix.size()) != prefix)
    return false;
  word.remove_prefix(prefix.size());
  return true;
}

}  // namespace

bool ParseKeyword(std::string_view word, Keyword& keyword, size_t& length)
{
  std::string_view rest = word;
  Keyword k;
  k.textures = Take(rest, "ST");
  k.colors = Take(rest, "C");
  k.normals = Take(rest, "N");
  k.homogeneous = Take(rest, "4");
  k.dimension = Take(rest, "n");
  if (!Take(rest, "OFF"))
    return false;
  keyword = k;
  length = word.size() - rest.size();
  return true;
}

}  // namespace goff
