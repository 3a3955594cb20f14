/*
 * Gives a test a real file on disk, reachable by entry_ref or by path, for as long as the object
 * lives.
 */
#pragma once

#include "platform/storage/Entry.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

// A file with the given bytes in a fresh temporary folder, removed with the
// object.
class TempInput {
public:
  explicit TempInput(const std::string& bytes, const std::string& name = "input.txt")
  {
    static int counter = 0;
    // The process id separates test programs running at once, the counter the objects within one.
    fDir = std::filesystem::temp_directory_path()
           / ("qev-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(fDir);
    fPath = fDir / name;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the reference is taken.
    std::ofstream(fPath, std::ios::binary) << bytes;
    get_ref_for_path(fPath.c_str(), &fRef);
  }
  ~TempInput() { std::filesystem::remove_all(fDir); }

  const entry_ref& Ref() const { return fRef; }
  std::string Path() const { return fPath.string(); }
  std::filesystem::path Dir() const { return fDir; }

private:
  std::filesystem::path fDir;
  std::filesystem::path fPath;
  entry_ref fRef;
};
