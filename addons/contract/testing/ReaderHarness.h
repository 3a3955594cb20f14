#pragma once

// Test helpers that drive a real reader add-on the way a host does: the module
// is loaded from the build's add-ons directory, its parser made through
// instantiate_parser, and each input goes through SetInput, Parse and
// DetachData. Tests see the codes, the error text and the scene.

#include "addons/contract/ReaderHost.h"
#include "lib/sorvane/Sorvane.h"
#include "platform/storage/Entry.h"
#include "qev/QEV.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef VELURN_ADDON_DIR
#error "VELURN_ADDON_DIR must name the build's add-ons directory"
#endif

namespace readertest {

struct Result {
  int32 setInput = -1;
  int32 parse = -1;
  std::string errors;  // what the parser wrote on its error output
  std::unique_ptr<pScene> scene;

  bool Ok() const { return setInput == 0 && parse == 0 && scene != nullptr; }
};

// A run with the text the reader wrote on its trace.
struct Traced {
  Result result;
  std::string trace;
};

// The reader's own lines of a trace: everything before the scene trace.
inline std::string ReaderLines(const std::string& trace)
{
  return trace.substr(0, trace.find("scene '"));
}

// A fresh directory for one test's files, removed with the object.
class TempDir {
public:
  TempDir()
  {
    char pattern[] = "/tmp/velurn-reader-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
      throw std::runtime_error("cannot make a temporary directory");
    fPath = pattern;
  }
  ~TempDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }

  const std::string& Path() const { return fPath; }

  // Writes bytes to name inside the directory; returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const
  {
    std::string path = fPath + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
      throw std::runtime_error("cannot write " + path);
    return path;
  }

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

private:
  std::string fPath;
};

class Reader {
public:
  // fmt names the add-on: "nff" loads <add-ons>/nff-reader.
  explicit Reader(const std::string& fmt)
  {
    std::string path = std::string(VELURN_ADDON_DIR) + "/" + fmt + "-reader";
    fReader = ReaderImage::Open(path.c_str());
    if (!fReader)
      throw std::runtime_error("cannot load " + path + " as a reader");
    // Held for the whole run: scenes handed out may outlive the Reader.
    static std::vector<ReaderImageUse> held;
    held.push_back(fReader);
  }

  QEVparser* NewParser(int32 bufferSize = kProbeBufferSize) const
  {
    return fReader->NewParser(bufferSize).release();
  }

  // SetInput (option 1, as the probe without -s), then Parse when accepted.
  Result Run(const std::string& path, QEVappliInterface* appli = nullptr) const
  {
    std::unique_ptr<QEVparser> parser(NewParser());
    if (!parser)
      throw std::runtime_error("instantiate_parser gave no parser");
    return Run(*parser, path, appli);
  }

  // The same with a parser the test keeps (to reuse it or look at it).
  Result Run(QEVparser& parser, const std::string& path, QEVappliInterface* appli = nullptr) const
  {
    Result result;
    parser.GetErrorOutput()->SetOutputs(QEV_OUTPUT_KEEP);
    parser.SetAppliInterface(appli);
    entry_ref ref;
    BEntry(path.c_str(), false).GetRef(&ref);
    result.setInput = parser.SetInput(ref, 1);
    if (result.setInput == 0) {
      result.parse = parser.Parse();
      result.scene.reset(static_cast<pScene*>(parser.DetachData()));
    }
    QEVtracer* errors = parser.GetErrorOutput();
    result.errors = errors->String();
    delete[] errors->Detach();
    return result;
  }

  // Writes bytes to a file called name in a fresh directory and runs it.
  Result RunBytes(const std::string& bytes, const std::string& name = "input") const
  {
    TempDir dir;
    return Run(dir.Write(name, bytes));
  }

  // Runs with the trace kept; each run takes only its own text, so a test
  // can see what one parse leaves for the next.
  Traced RunTraced(QEVparser& parser, const std::string& path) const
  {
    QEVtextBufferedOutput* trace = parser.GetTraceOutput();
    trace->SetOutputs(QEV_OUTPUT_KEEP);
    Traced traced;
    traced.result = Run(parser, path);
    traced.trace = trace->String();
    delete[] trace->Detach();
    return traced;
  }

  Traced RunTraced(const std::string& path) const
  {
    std::unique_ptr<QEVparser> parser(NewParser());
    if (!parser)
      throw std::runtime_error("instantiate_parser gave no parser");
    return RunTraced(*parser, path);
  }

  Traced RunBytesTraced(const std::string& bytes, const std::string& name = "input") const
  {
    TempDir dir;
    return RunTraced(dir.Write(name, bytes));
  }

private:
  ReaderImageUse fReader;
};

}  // namespace readertest
