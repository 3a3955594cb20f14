#include "viewer/FileUri.h"

#include <cctype>

namespace {

int hex_value(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

std::string path_of_argument(const std::string& argument)
{
  const std::string scheme = "file://";
  if (argument.compare(0, scheme.size(), scheme) != 0)
    return argument;
  size_t slash = argument.find('/', scheme.size());
  if (slash == std::string::npos)
    return argument;
  std::string host = argument.substr(scheme.size(), slash - scheme.size());
  // Another machine's file is not ours to open: left as it came, it is
  // reported as no such file.
  if (!host.empty() && host != "localhost")
    return argument;
  std::string path;
  for (size_t i = slash; i < argument.size(); i++) {
    char c = argument[i];
    int high = i + 2 < argument.size() ? hex_value(argument[i + 1]) : -1;
    int low = i + 2 < argument.size() ? hex_value(argument[i + 2]) : -1;
    if (c == '%' && high >= 0 && low >= 0) {
      char decoded = char(high * 16 + low);
      // A NUL would cut the path short.
      if (decoded == '\0')
        return argument;
      path += decoded;
      i += 2;
    } else if (c == '?' || c == '#') {
      break;
    } else {
      path += c;
    }
  }
  return path;
}
