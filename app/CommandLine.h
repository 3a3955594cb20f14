#pragma once

#include <string>
#include <vector>

// Velurn [--merge] [--snapshot FILE.png [--force]] [MODEL ...], --help, --version.
struct CommandLine {
  bool merge = false;
  bool help = false;
  bool version = false;
  // The snapshot may replace a file that is no PNG image or is a model.
  bool force = false;
  std::string snapshot;
  std::vector<std::string> models;
  // Why the arguments were refused; empty when they were not.
  std::string error;

  bool Parse(int argc, const char* const* argv);

  static const char* Usage();
};

// Exit statuses of the viewer.
enum {
  kExitOk = 0,
  kExitFailed = 1,
  kExitUsage = 2,
  kExitNoDisplay = 3,
};
