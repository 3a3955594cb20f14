#pragma once

// Test helpers that drive a real reader add-on the way a host does: the module
// is loaded from the build's add-ons directory, its parser made through
// instantiate_parser, and each input goes through SetInput, Parse and
// DetachData. Tests see the codes, the error text and the scene.

#include "addons/contract/ReaderHost.h"
#include "lib/sorvane/Sorvane.h"
#include "platform/storage/Entry.h"
#include "qev/QEV.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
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

// Files by name and bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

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

// Where test files go: memory (tmpfs) where the machine has it. A byte test
// runs thousands of small inputs, each written to a file of its own; on a
// disk every one of them creates and removes a directory entry through the
// journal, which costs ten times the parse and far more on a busy machine.
inline const std::string& ScratchRoot()
{
  static const std::string root = [] {
    const char* tmp = std::getenv("TMPDIR");
    for (const char* dir : {"/dev/shm", tmp, "/tmp"}) {
      struct stat st;
      if (dir != nullptr && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)
          && access(dir, W_OK | X_OK) == 0)
        return std::string(dir);
    }
    return std::string("/tmp");
  }();
  return root;
}

// The bytes of a file of the source tree, such as a sample.
inline std::string FileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh directory for one test's files, removed with the object.
class TempDir {
public:
  TempDir()
  {
    std::string pattern = ScratchRoot() + "/velurn-reader-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary directory in " + ScratchRoot());
    fPath = pattern;
  }
  ~TempDir()
  {
    // The files it wrote, then the directory; whatever else a test made
    // there (links, FIFOs, subdirectories) goes with remove_all.
    for (const std::string& file : fWritten)
      unlink(file.c_str());
    if (rmdir(fPath.c_str()) != 0) {
      std::error_code ignored;
      std::filesystem::remove_all(fPath, ignored);
    }
  }

  const std::string& Path() const { return fPath; }

  // Writes bytes to name inside the directory; returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const
  {
    std::string path = fPath + "/" + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      done += size_t(n);
    }
    if (fd < 0 || close(fd) != 0 || done != bytes.size())
      throw std::runtime_error("cannot write " + path);
    fWritten.push_back(path);
    return path;
  }

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

private:
  std::string fPath;
  mutable std::vector<std::string> fWritten;
};

class Reader {
public:
  // fmt names the add-on: "nff" loads <add-ons>/nff-reader.
  // Each add-on is loaded once and held for the whole run: scenes handed out
  // may outlive the Reader, and a Reader made per input costs no load.
  explicit Reader(const std::string& fmt)
  {
    std::string path = std::string(VELURN_ADDON_DIR) + "/" + fmt + "-reader";
    static std::mutex mutex;
    static std::map<std::string, ReaderImageUse> loaded;
    std::lock_guard<std::mutex> guard(mutex);
    ReaderImageUse& image = loaded[path];
    if (!image)
      image = ReaderImage::Open(path.c_str());
    if (!image)
      throw std::runtime_error("cannot load " + path + " as a reader");
    fReader = image;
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

  // The same with sibling files written beside it first.
  Result RunBytes(const std::string& bytes, const std::string& name, const Files& siblings) const
  {
    TempDir dir;
    for (const auto& [sibling, contents] : siblings)
      dir.Write(sibling, contents);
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
