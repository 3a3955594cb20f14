#include "platform/kernel/image.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex gImagesLock;
std::map<image_id, void*> gImages;
image_id gNextImage = 1;

void* find_handle(image_id image)
{
  std::lock_guard<std::mutex> guard(gImagesLock);
  auto found = gImages.find(image);
  return found == gImages.end() ? nullptr : found->second;
}

bool symbol_class_matches(const ElfW(Sym)* symbol, int32 symbolType)
{
  int type = ELF64_ST_TYPE(symbol->st_info);
  bool data = type == STT_OBJECT || type == STT_COMMON || type == STT_TLS;
  bool text = type == STT_FUNC || type == STT_GNU_IFUNC;
  switch (symbolType) {
    case B_SYMBOL_TYPE_DATA: return data;
    case B_SYMBOL_TYPE_TEXT: return text;
    case B_SYMBOL_TYPE_ANY: return data || text;
    default: return false;
  }
}

}  // namespace

image_id load_add_on(const char* path)
{
  if (path == nullptr || path[0] == '\0')
    return B_BAD_VALUE;
  // A bare name would make dlopen search the library path.
  std::string file = path;
  if (file.find('/') == std::string::npos)
    file = "./" + file;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    return B_ERROR;
  std::lock_guard<std::mutex> guard(gImagesLock);
  image_id id = gNextImage++;
  gImages[id] = handle;
  return id;
}

status_t unload_add_on(image_id image)
{
  void* handle = nullptr;
  {
    std::lock_guard<std::mutex> guard(gImagesLock);
    auto found = gImages.find(image);
    if (found == gImages.end())
      return B_BAD_IMAGE_ID;
    handle = found->second;
    gImages.erase(found);
  }
  return dlclose(handle) == 0 ? B_OK : B_ERROR;
}

status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location)
{
  if (name == nullptr || location == nullptr)
    return B_BAD_VALUE;
  void* handle = find_handle(image);
  if (handle == nullptr)
    return B_BAD_IMAGE_ID;

  void* address = dlsym(handle, name);
  if (address == nullptr)
    return B_ENTRY_NOT_FOUND;

  // dlsym also searches the image's dependencies; only the image counts.
  struct link_map* imageMap = nullptr;
  struct link_map* symbolMap = nullptr;
  void* symbolEntry = nullptr;
  Dl_info info;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &imageMap) != 0
      || dladdr1(address, &info, reinterpret_cast<void**>(&symbolMap), RTLD_DL_LINKMAP) == 0
      || dladdr1(address, &info, &symbolEntry, RTLD_DL_SYMENT) == 0)
    return B_ENTRY_NOT_FOUND;
  auto* symbol = static_cast<const ElfW(Sym)*>(symbolEntry);
  if (symbolMap != imageMap || symbol == nullptr || !symbol_class_matches(symbol, symbolType))
    return B_ENTRY_NOT_FOUND;
  *location = address;
  return B_OK;
}
