// Loads the Draco decoder's module the first time a file needs it, from the
// folder the scene library was loaded from (the program's libraries, built
// or installed).
#include "addons/gltf/GltfDracoModule.h"
#include "lib/sorvane/SorvaneParser.h"

#include <dlfcn.h>

#include <string>

namespace gltf {

namespace {

class DracoModule {
public:
  DracoModule()
  {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&SorvaneParser::LoadLimit), &info) == 0
        || info.dli_fname == nullptr) {
      fWhy = "the folder of the program's libraries is not known";
      return;
    }
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kDracoModule;
    fHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (fHandle == nullptr) {
      const char* why = dlerror();
      fWhy = why != nullptr ? why : path + " cannot be loaded";
      return;
    }
    fDecode = reinterpret_cast<DracoDecoder>(dlsym(fHandle, kDracoEntry));
    if (fDecode == nullptr)
      fWhy = path + " lacks " + kDracoEntry;
  }
  ~DracoModule()
  {
    if (fHandle != nullptr)
      dlclose(fHandle);
  }
  DracoModule(const DracoModule&) = delete;
  DracoModule& operator=(const DracoModule&) = delete;

  DracoDecoder Decoder() const { return fDecode; }
  const std::string& Why() const { return fWhy; }

private:
  void* fHandle = nullptr;
  DracoDecoder fDecode = nullptr;
  std::string fWhy;
};

}  // namespace

PrimitiveData DecodeDraco(Bytes data, const DracoPrimitive& draco, bool points, const Place& at)
{
  // Loaded once, by whichever load comes first; unloaded with the reader.
  static const DracoModule module;
  if (module.Decoder() == nullptr)
    Fail(at.offset, at.path + ": Draco data cannot be decoded here: " + module.Why(),
         QEV_ERR_INTERNAL);
  PrimitiveData out;
  Error error{};
  if (!module.Decoder()(&data, &draco, points, &at, &out, &error))
    throw error;
  return out;
}

}  // namespace gltf
