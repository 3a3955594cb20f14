#include "viewer/CommandLine.h"

#include <cstdio>
#include <cstring>

bool CommandLine::Parse(int argc, const char* const* argv)
{
  bool options = true;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (!options || arg.empty() || arg[0] != '-' || arg == "-") {
      models.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--merge") {
      merge = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--force") {
      force = true;
    } else if (arg == "--view-only") {
      viewOnly = true;
    } else if (arg == "--lighting") {
      lighting = true;
    } else if (arg == "--smooth") {
      smooth = true;
    } else if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
      std::string size = arg == "--size" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(7);
      if (!ParseSize(size)) {
        error = "--size needs WIDTHxHEIGHT, each from 16 to 8192, not '" + size + "'";
        return false;
      }
    } else if (arg == "--time-limit" || arg.rfind("--time-limit=", 0) == 0) {
      std::string seconds =
          arg == "--time-limit" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(13);
      if (!ParseTimeLimit(seconds)) {
        error = "--time-limit needs SECONDS, from 0 (none) to 86400, not '" + seconds + "'";
        return false;
      }
    } else if (arg == "--snapshot") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--snapshot needs a file name";
        return false;
      }
      snapshot = argv[++i];
    } else if (arg.rfind("--snapshot=", 0) == 0 && arg.size() > std::strlen("--snapshot=")) {
      snapshot = arg.substr(std::strlen("--snapshot="));
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  if (!help && !version && !snapshot.empty() && models.empty()) {
    error = "--snapshot needs a model file to draw";
    return false;
  }
  return true;
}

bool CommandLine::ParseSize(const std::string& text)
{
  int width = 0;
  int height = 0;
  char end = '\0';
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2)
    return false;
  if (width < 16 || height < 16 || width > 8192 || height > 8192)
    return false;
  viewWidth = width;
  viewHeight = height;
  return true;
}

bool CommandLine::ParseTimeLimit(const std::string& text)
{
  double seconds = 0;
  char end = '\0';
  if (std::sscanf(text.c_str(), "%lf%c", &seconds, &end) != 1 || !(seconds >= 0)
      || seconds > kMostSeconds)
    return false;
  timeLimit = seconds;
  return true;
}

int64_t CommandLine::TimeLimit() const
{
  double seconds = timeLimit >= 0 ? timeLimit : snapshot.empty() ? 0 : kSnapshotSeconds;
  return int64_t(seconds * 1e6);
}

const char* CommandLine::Usage()
{
  return "Usage: Velurn [--merge] [--snapshot FILE.png] [--size WIDTHxHEIGHT] [--view-only]\n"
         "              [--lighting] [--smooth] [--time-limit SECONDS] [MODEL ...]\n"
         "Shows 3-D model files (DXF, 3D Studio, LightWave, Imagine, trueSpace, CAD-3D,\n"
         "OFF, NFF); each file becomes a world in the worlds list.\n"
         "  --merge            merge the models after the first into its world\n"
         "  --snapshot FILE    without a display: load the models, draw the first\n"
         "                     world, write the main window to FILE as PNG and exit\n"
         "  --force            let the snapshot replace a file that is no PNG image\n"
         "  --size WxH         make the 3-D view W x H pixels (the window grows to fit)\n"
         "  --view-only        the window shows the 3-D view alone (and so do snapshots)\n"
         "  --lighting         new worlds start with lighting on\n"
         "  --smooth           new worlds start with smooth shading\n"
         "  --time-limit S     give up a snapshot that takes longer than S seconds\n"
         "                     (10 unless given; 0: no limit); without --snapshot,\n"
         "                     stop each load that takes longer\n"
         "  --help             show this text\n"
         "  --version          show the version\n";
}
