#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Velurn [--merge] [--snapshot FILE.png [--force]] [--verbose] [--size WxH] [--view-only]
// [--lighting | --no-lighting] [--smooth] [--background R,G,B]
// [--camera framed|file] [--time-limit SECONDS] [--watch] [MODEL ...], --help,
// --version.
struct CommandLine {
  bool merge = false;
  bool help = false;
  bool version = false;
  // The snapshot may replace a file that is no PNG image or is a model.
  bool force = false;
  // A snapshot prints the readers and worlds as they come and go.
  bool verbose = false;
  std::string snapshot;
  // The 3-D view's size, 0 x 0 for the built-in one.
  int viewWidth = 0;
  int viewHeight = 0;
  // Worlds are read again when their files are saved (Follow Changes).
  bool watch = false;
  // Snapshots hold the 3-D view alone.
  bool viewOnly = false;
  // New worlds start lit (or not), and with smooth shading.
  bool lighting = true;
  bool smooth = false;
  // Seconds a snapshot may take, or each load without one; 0 for no limit,
  // below 0 for the default (kSnapshotSeconds for a snapshot, else none).
  double timeLimit = -1;
  // A plain background of that colour, 0 to 255 a component.
  bool background = false;
  int backgroundRed = 0;
  int backgroundGreen = 0;
  int backgroundBlue = 0;
  // New worlds open with the file's own camera where it gives one.
  bool fileCamera = false;
  std::vector<std::string> models;
  // Why the arguments were refused; empty when they were not.
  std::string error;

  bool Parse(int argc, const char* const* argv);
  // WIDTHxHEIGHT into the view size; false when it is no such size.
  bool ParseSize(const std::string& text);
  // SECONDS into the time limit; false when it is no such number.
  bool ParseTimeLimit(const std::string& text);
  // The limit in force, in microseconds; 0 for none.
  int64_t TimeLimit() const;

  // What a snapshot may take unless told otherwise: a file manager makes
  // one for every file of a folder it shows.
  static constexpr double kSnapshotSeconds = 10;
  static constexpr double kMostSeconds = 86400;
  // R,G,B into the background colour; false when it is no such colour.
  bool ParseColour(const std::string& text);

  static const char* Usage();
};

// Exit statuses of the viewer.
enum {
  kExitOk = 0,
  kExitFailed = 1,
  kExitUsage = 2,
  kExitNoDisplay = 3,
};
