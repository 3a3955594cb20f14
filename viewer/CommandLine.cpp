/*
 * Turns the program's arguments into the fields of a CommandLine. Parse walks them once from left
 * to right, so a later option overrides an earlier one, and it stops at the first bad argument
 * with the reason in error. The options that take a value hand its text to ParseSize, ParseColour
 * or ParseTimeLimit, which store it only when the whole of it is valid. TimeLimit is asked after
 * parsing, as its default depends on whether a snapshot was requested.
 */
#include "viewer/CommandLine.h"

#include "viewer/FileUri.h"

#include <cstdio>
#include <cstring>

// Call it once on a fresh object: nothing is reset, and models are appended to those already
// there. After false, the options before the bad one stay set.
bool CommandLine::Parse(int argc, const char* const* argv)
{
  bool options = true;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // An empty argument, a lone "-" and whatever follows "--" are models, so "-- -v" opens a file
    // named "-v".
    if (!options || arg.empty() || arg[0] != '-' || arg == "-") {
      models.push_back(path_of_argument(arg));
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
    } else if (arg == "--verbose" || arg == "-v") {
      verbose = true;
    } else if (arg == "--watch") {
      watch = true;
    } else if (arg == "--view-only") {
      viewOnly = true;
    } else if (arg == "--lighting") {
      lighting = true;
    } else if (arg == "--no-lighting") {
      lighting = false;
    } else if (arg == "--smooth") {
      smooth = true;
    } else if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
      // Both spellings work: "--size 640x480" uses up the next argument, while "--size=640x480"
      // drops the 7 characters up to the equals sign. As the last argument, "--size" yields empty
      // text, which ParseSize refuses. The other options with values are read in the same way.
      std::string size = arg == "--size" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(7);
      if (!ParseSize(size)) {
        error = "--size needs WIDTHxHEIGHT, each from 16 to 8192, not '" + size + "'";
        return false;
      }
    } else if (arg == "--background" || arg.rfind("--background=", 0) == 0) {
      std::string colour = arg == "--background" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(13);
      if (!ParseColour(colour)) {
        error = "--background needs R,G,B, each from 0 to 255, not '" + colour + "'";
        return false;
      }
    } else if (arg == "--camera" || arg.rfind("--camera=", 0) == 0) {
      std::string camera = arg == "--camera" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(9);
      // A missing value arrives here as empty text and is refused like a misspelt one.
      if (camera != "file" && camera != "framed") {
        error = "--camera needs 'framed' or 'file', not '" + camera + "'";
        return false;
      }
      fileCamera = camera == "file";
    } else if (arg == "--time-limit" || arg.rfind("--time-limit=", 0) == 0) {
      std::string seconds =
          arg == "--time-limit" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(13);
      if (!ParseTimeLimit(seconds)) {
        error = "--time-limit needs SECONDS, from 0 (none) to 86400, not '" + seconds + "'";
        return false;
      }
    } else if (arg == "--snapshot") {
      // An empty name is refused because an empty snapshot field means that none was asked for. A
      // next argument that begins with a dash is still taken as the file name.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--snapshot needs a file name";
        return false;
      }
      snapshot = argv[++i];
    } else if (arg.rfind("--snapshot=", 0) == 0 && arg.size() > std::strlen("--snapshot=")) {
      snapshot = arg.substr(std::strlen("--snapshot="));
    } else {
      // A bare "--snapshot=" ends here too, as its branch wants at least one character after the
      // equals sign.
      error = "unknown option " + arg;
      return false;
    }
  }
  // Checked after the loop since the model may come before or after the option. Help and version
  // need no model.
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
  // The final %c catches trailing text: "640x480" converts two values and passes, "640x480px"
  // converts three and "640" only one, so both fail.
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2)
    return false;
  if (width < 16 || height < 16 || width > 8192 || height > 8192)
    return false;
  viewWidth = width;
  viewHeight = height;
  return true;
}

bool CommandLine::ParseColour(const std::string& text)
{
  int rgb[3];
  char end = '\0';
  // The values of rgb are read only once all three have been converted; "255,128" stops at two and
  // returns first.
  if (std::sscanf(text.c_str(), "%d,%d,%d%c", &rgb[0], &rgb[1], &rgb[2], &end) != 3)
    return false;
  for (int c : rgb) {
    if (c < 0 || c > 255)
      return false;
  }
  // The flag tells a chosen black, 0,0,0, from no colour given.
  background = true;
  backgroundRed = rgb[0];
  backgroundGreen = rgb[1];
  backgroundBlue = rgb[2];
  return true;
}

bool CommandLine::ParseTimeLimit(const std::string& text)
{
  double seconds = 0;
  char end = '\0';
  // Written as !(seconds >= 0) so that NaN, which %lf accepts, is refused as well; infinity fails
  // the upper bound. Fractions such as "2.5" pass, "10s" does not.
  if (std::sscanf(text.c_str(), "%lf%c", &seconds, &end) != 1 || !(seconds >= 0)
      || seconds > kMostSeconds)
    return false;
  timeLimit = seconds;
  return true;
}

int64_t CommandLine::TimeLimit() const
{
  // A negative field means the option was not given: a snapshot then gets 10 seconds, or 10000000
  // microseconds, and anything else 0. An explicit 0 lifts the limit for snapshots too.
  double seconds = timeLimit >= 0 ? timeLimit : snapshot.empty() ? 0 : kSnapshotSeconds;
  return int64_t(seconds * 1e6);
}

const char* CommandLine::Usage()
{
  return "Usage: Velurn [--merge] [--snapshot FILE.png] [--verbose] [--size WIDTHxHEIGHT]\n"
         "              [--view-only] [--no-lighting] [--smooth] [--background R,G,B]\n"
         "              [--camera framed|file] [--time-limit SECONDS] [--watch] [MODEL ...]\n"
         "Shows 3-D model files (the formats of its readers: see velurn(1)); each\n"
         "file becomes a world in the worlds list.\n"
         "  --merge            merge the models after the first into its world\n"
         "  --snapshot FILE    without a display: load the models, draw the first\n"
         "                     world, write the main window to FILE as PNG and exit\n"
         "  --force            let the snapshot replace a file that is no PNG image\n"
         "  --verbose, -v      a snapshot prints the readers and worlds as they come\n"
         "                     and go (otherwise it prints nothing on success)\n"
         "  --size WxH         make the 3-D view W x H pixels (the window grows to fit)\n"
         "  --view-only        the window shows the 3-D view alone (and so do snapshots)\n"
         "  --no-lighting      new worlds start unlit (--lighting: lit, the default)\n"
         "  --smooth           new worlds start with smooth shading\n"
         "  --background R,G,B a plain background of that colour (0 to 255 each)\n"
         "                     instead of the file's colour or the gradient\n"
         "  --camera file      open with the file's own camera where it gives one\n"
         "                     (c switches; framed, the whole model, is the default)\n"
         "  --time-limit S     give up a snapshot that takes longer than S seconds\n"
         "                     (10 unless given; 0: no limit); without --snapshot,\n"
         "                     stop each load that takes longer\n"
         "  --watch            follow changes: a file shown that another program saves\n"
         "                     is read again once it is written whole\n"
         "  --help             show this text\n"
         "  --version          show the version\n";
}
