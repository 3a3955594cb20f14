#pragma once

// The road of one file in a snapshot, without a display: every reader's
// format check, the parse by the first reader that takes the file (under the
// snapshot's load limit, with the viewer's parser size and application
// interface), the preprocessing, the framing of the first picture, then the
// 3-D view's geometry compile and drawing (triangulation of concave faces,
// chunks, cones of normals, flat-lit corners) on an OpenGL context of
// Mesa's surfaceless platform, in the view's ways of drawing: filled and
// culled, lit flat with transparency, dots. Used by the fuzz target and the
// regression replay.
//
// An input is one file for the readers of one file. The readers that read
// side files too (the OFF reader's geometry and colours, the OBJ reader's
// materials) are asked after the others; for them an input that holds NUL
// bytes is a file and its side files, split at its first NULs as for their
// own fuzzing: the n-th part is written under every name such a reader
// declares for its n-th fuzz file.

#include "addons/contract/ReaderHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OpenGLView;
class pScene;

namespace fuzzhost {

struct PathOutcome {
  // The reader that took the file, empty when none did.
  std::string reader;
  int32 parse = -1;
  bool scene = false;
  // What a picture of it would show wrong, or where the path broke: an
  // index past its list, bounds or a camera that are not finite, a compile
  // cut short.
  std::string fault;
  std::string errors;
};

class SnapshotPath {
public:
  // Loads every reader of the folder, in the order of their names; throws
  // when there is none, or no OpenGL.
  explicit SnapshotPath(const std::string& addonDir);
  ~SnapshotPath();

  PathOutcome Run(const uint8_t* data, size_t size);

  SnapshotPath(const SnapshotPath&) = delete;
  SnapshotPath& operator=(const SnapshotPath&) = delete;

private:
  // The first of the readers (with side files or not) that takes the file,
  // and its name; null when none does.
  const ReaderImage* Choose(const entry_ref& ref, bool sideFiles, std::string* name) const;
  void WriteFile(const std::string& name, const uint8_t* data, size_t size) const;
  // The file and its side files as the parts of the input; the first part's
  // path.
  std::string WriteParts(const uint8_t* data, size_t size) const;
  std::string Draw(pScene* scene);

  struct Reader {
    std::string name;
    ReaderImageUse image;
    bool sideFiles;
  };
  std::vector<Reader> fReaders;
  // By part after the first: the names it is written under.
  std::vector<std::vector<std::string>> fSideNames;
  std::string fDir;
  std::unique_ptr<OpenGLView> fView;
};

}  // namespace fuzzhost
