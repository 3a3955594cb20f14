#pragma once

// Drives one reader add-on over one input the way the viewer does: a parser
// of the viewer's size, SetInput with option 0, Parse followed by an
// application interface, DetachData.
// The same parser then reads the input again as the probe does, trace on and
// scene left attached, before it is deleted. Used by the fuzz targets and by
// the regression replay.

#include "addons/contract/ReaderHost.h"
#include "platform/storage/Entry.h"
#include "qev/QEVappliInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class pScene;

namespace fuzzhost {

struct Outcome {
  int32 setInput = -1;
  int32 parse = -1;
  bool scene = false;  // DetachData handed over a scene
  // A progress report out of bounds, or the first index or material of the
  // scene that is.
  std::string fault;
  std::string errors;      // what the parser wrote on its error output
  bool repeatable = true;  // the second pass, on the same parser, gave the same codes
};

// No control character: a message quotes names from the file, and a terminal
// shows it.
bool Printable(const std::string& text);

// A private directory for the inputs' files, on tmpfs when there is one;
// throws when it cannot be made.
std::string MakeRunDir();

// What a renderer would trip over later: an index past its list or a
// material the scene does not own; "" when there is none.
std::string SceneFault(const pScene& scene);

// The viewer's loader follows every parse; this one checks what it is told.
// Fractions summed in float may pass their total by a rounding step.
class ProgressCheck : public QEVappliInterface {
public:
  int32 Progress(float done, float total, float seconds) override;
  int32 ReportMessage(int32, const char*) override { return 0; }
  // The first report out of bounds, "" when there was none.
  const std::string& Fault() const { return fFault; }

private:
  std::string fFault;
};

class HostRun {
public:
  // Loads <addonDir>/<fmt>-reader; throws when it cannot. A reader that
  // reads several files names them (its declared fuzz files): an input is
  // split at its first NUL bytes into these files, and the first is parsed.
  HostRun(const std::string& addonDir, const std::string& fmt,
          const std::vector<std::string_view>& files = {});
  ~HostRun();

  // Writes the bytes as the input's files in the run's own directory and
  // parses them.
  Outcome Run(const uint8_t* data, size_t size);

  const std::string& Format() const { return fFormat; }

  HostRun(const HostRun&) = delete;
  HostRun& operator=(const HostRun&) = delete;

private:
  // viewer: trace off and the scene detached; otherwise it stays attached.
  Outcome Pass(QEVparser& parser, const entry_ref& ref, bool viewer) const;
  void WriteFile(const std::string& name, const uint8_t* data, size_t size) const;
  std::string WriteInputs(const uint8_t* data, size_t size) const;

  std::string fFormat;
  std::vector<std::string> fFiles;
  std::string fDir;
  ReaderImageUse fReader;
};

}  // namespace fuzzhost
