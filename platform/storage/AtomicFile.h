#pragma once

#include <cstdio>
#include <string>

// Replaces a file only once its new content is completely on disk: the
// content goes to a temporary file in the same directory, which Commit
// syncs and renames over the file. Until then, and on any failure, the old
// file stays as it was; the temporary file never outlives the object.
class AtomicFile {
public:
  AtomicFile() = default;
  ~AtomicFile();

  // 0, or the errno value of the failure.
  int Open(const char* path);
  FILE* Stream() const { return fStream; }
  // Flushes, syncs, closes and renames: 0 or the errno value.
  int Commit();

  // Removes the temporary files of every AtomicFile not committed yet, and
  // keeps new ones from being made: for a thread that ends the process
  // right after (on a signal), so that it leaves no litter.
  static void RemoveTemporaries();

  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

private:
  void Discard();

  std::string fPath;
  std::string fTemporary;
  FILE* fStream = nullptr;
};
