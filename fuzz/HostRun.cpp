#include "fuzz/HostRun.h"

#include "lib/sorvane/Sorvane.h"
#include "platform/kernel/image.h"
#include "platform/storage/Entry.h"
#include "qev/QEV.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fuzzhost {

namespace {

// tmpfs when there is one: the fuzzers write every input to a file.
std::string make_run_dir()
{
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/velurn-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a directory for the inputs");
  return pattern;
}

}  // namespace

HostRun::HostRun(const std::string& addonDir, const std::string& fmt)
    : fFormat(fmt), fDir(make_run_dir())
{
  std::string path = addonDir + "/" + fmt + "-reader";
  image_id image = load_add_on(path.c_str());
  if (image < 0)
    throw std::runtime_error("cannot load " + path);
  void* symbol = nullptr;
  if (get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_TEXT, &symbol) != B_OK)
    throw std::runtime_error(path + " has no instantiate_parser");
  fInstantiate = reinterpret_cast<velurn_instantiate_parser>(symbol);
  // The image stays loaded, as in the viewer.
}

HostRun::~HostRun()
{
  std::error_code ignored;
  std::filesystem::remove_all(fDir, ignored);
}

void HostRun::WriteFile(const std::string& name, const uint8_t* data, size_t size) const
{
  std::string path = fDir + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
    if (file)
      std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  std::fclose(file);
}

std::string HostRun::WriteInputs(const uint8_t* data, size_t size) const
{
  if (fFormat != "off") {
    WriteFile("input", data, size);
    return fDir + "/input";
  }
  const char* names[] = {"o.off", "g", "c"};
  size_t start = 0;
  for (int part = 0; part < 3; ++part) {
    size_t end = size;
    if (part < 2) {
      const void* nul = start < size ? std::memchr(data + start, 0, size - start) : nullptr;
      if (nul)
        end = size_t(static_cast<const uint8_t*>(nul) - data);
    }
    WriteFile(names[part], data + start, end - start);
    start = end < size ? end + 1 : size;
  }
  return fDir + "/o.off";
}

Outcome HostRun::Run(const uint8_t* data, size_t size)
{
  Outcome outcome;
  std::string path = WriteInputs(data, size);
  std::unique_ptr<QEVparser> parser(fInstantiate(2048));
  if (!parser)
    throw std::runtime_error("instantiate_parser gave no parser");
  parser->GetErrorOutput()->SetOutputs(QEV_OUTPUT_KEEP);
  entry_ref ref;
  BEntry(path.c_str(), false).GetRef(&ref);
  outcome.setInput = parser->SetInput(ref, 0);
  if (outcome.setInput == 0) {
    parser->GetTraceOutput()->SetNoOutput();
    outcome.parse = parser->Parse();
    std::unique_ptr<pScene> scene(static_cast<pScene*>(parser->DetachData()));
    outcome.scene = scene != nullptr;
  } else {
    parser->Terminate();
  }
  QEVtracer* errors = parser->GetErrorOutput();
  outcome.errors = errors->String();
  delete[] errors->Detach();
  return outcome;
}

}  // namespace fuzzhost
