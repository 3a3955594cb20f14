#include "platform/kernel/image.h"

#include "platform/kernel/IdTable.h"
#include "platform/storage/RegularFile.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Larger than any reader; a bound on what is read into memory.
const size_t kMaxImageSize = size_t(1) << 30;

struct LoadedImage {
  void* handle;
  int fd;  // the private copy, open while loaded so that its name stays unique
};

IdTable<image_id, LoadedImage> gImages;

bool symbol_class_matches(const ElfW(Sym) * symbol, int32 symbolType)
{
  int type = ELF64_ST_TYPE(symbol->st_info);
  bool data = type == STT_OBJECT || type == STT_COMMON || type == STT_TLS;
  bool text = type == STT_FUNC || type == STT_GNU_IFUNC;
  switch (symbolType) {
    case B_SYMBOL_TYPE_DATA:
      return data;
    case B_SYMBOL_TYPE_TEXT:
      return text;
    case B_SYMBOL_TYPE_ANY:
      return data || text;
    default:
      return false;
  }
}

bool inside(uint64 offset, uint64 length, uint64 size)
{
  return offset <= size && length <= size - offset;
}

// Repeats a read or write of part of `length` bytes until all are done:
// `step(done)` moves some of the rest. False on an error or an early end.
template <typename Step>
bool move_all(size_t length, Step step)
{
  size_t done = 0;
  while (done < length) {
    ssize_t n = step(done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += size_t(n);
  }
  return true;
}

bool read_at(int fd, unsigned char* into, size_t length, size_t from)
{
  return move_all(length, [&](size_t done) {
    return pread(fd, into + done, length - done, off_t(from + done));
  });
}

// A complete shared object for this machine: its headers, and every
// segment the loader maps, lie inside the file. A file cut short (an
// interrupted copy) would otherwise fault inside dlopen. The bytes held are
// the file's start up to the end of its last segment (what the loader
// reads); the section table and debugging data after it stay on disk.
class ImageFile {
public:
  ImageFile(const std::vector<unsigned char>& bytes, uint64 fileSize)
      : fBytes(bytes), fFileSize(fileSize)
  {
  }

  // How much of the file's start the loader reads, as far as the bytes
  // held tell: more than held when the headers lie further on.
  uint64 Extent() const
  {
    if (fBytes.size() < sizeof(ElfW(Ehdr)))
      return sizeof(ElfW(Ehdr));
    const auto* h = Header();
    if (h->e_phentsize != sizeof(ElfW(Phdr)))
      return fBytes.size();
    uint64 extent = h->e_phoff + uint64(h->e_phnum) * sizeof(ElfW(Phdr));
    if (h->e_phoff > kMaxImageSize || extent > fBytes.size())
      return std::min<uint64>(extent, kMaxImageSize + 1);
    extent = std::max<uint64>(extent, sizeof(ElfW(Ehdr)));
    for (int i = 0; i < h->e_phnum; i++) {
      const auto* p = Program(i);
      if (p->p_type != PT_NULL && p->p_offset <= kMaxImageSize && p->p_filesz <= kMaxImageSize)
        extent = std::max<uint64>(extent, p->p_offset + p->p_filesz);
    }
    return extent;
  }

  bool Valid() const
  {
    uint64 size = fBytes.size();
    if (size < sizeof(ElfW(Ehdr)))
      return false;
    const auto* h = Header();
    if (std::memcmp(h->e_ident, ELFMAG, SELFMAG) != 0 || h->e_ident[EI_CLASS] != kClass
        || h->e_ident[EI_DATA] != kData || h->e_type != ET_DYN || h->e_machine != kMachine
        || h->e_phentsize != sizeof(ElfW(Phdr)) || h->e_phnum == 0
        || !inside(h->e_phoff, uint64(h->e_phnum) * sizeof(ElfW(Phdr)), size))
      return false;
    if (h->e_shnum > 0
        && (h->e_shentsize != sizeof(ElfW(Shdr))
            || !inside(h->e_shoff, uint64(h->e_shnum) * sizeof(ElfW(Shdr)), fFileSize)))
      return false;
    bool loads = false;
    for (int i = 0; i < h->e_phnum; i++) {
      const auto* p = Program(i);
      if (p->p_type == PT_NULL)
        continue;
      if (!inside(p->p_offset, p->p_filesz, size)
          || (p->p_type == PT_LOAD && p->p_filesz > p->p_memsz))
        return false;
      loads = loads || p->p_type == PT_LOAD;
    }
    return loads;
  }

  // The libraries the image needs that its run path finds beside the
  // original file ($ORIGIN): loaded from the private copy, the loader
  // would look for them beside the copy instead.
  std::vector<std::string> OriginLibraries(const std::string& origin) const
  {
    std::vector<std::string> found;
    const ElfW(Dyn)* dynamic = nullptr;
    uint64 count = 0;
    for (int i = 0; i < Header()->e_phnum; i++) {
      const auto* p = Program(i);
      if (p->p_type == PT_DYNAMIC) {
        dynamic = reinterpret_cast<const ElfW(Dyn)*>(fBytes.data() + p->p_offset);
        count = p->p_filesz / sizeof(ElfW(Dyn));
      }
    }
    uint64 strtab = 0;
    uint64 strsz = 0;
    std::vector<uint64> needed;
    std::vector<uint64> paths;
    for (uint64 i = 0; dynamic != nullptr && i < count && dynamic[i].d_tag != DT_NULL; i++) {
      switch (dynamic[i].d_tag) {
        case DT_STRTAB:
          strtab = dynamic[i].d_un.d_ptr;
          break;
        case DT_STRSZ:
          strsz = dynamic[i].d_un.d_val;
          break;
        case DT_NEEDED:
          needed.push_back(dynamic[i].d_un.d_val);
          break;
        case DT_RUNPATH:
        case DT_RPATH:
          paths.push_back(dynamic[i].d_un.d_val);
          break;
      }
    }
    uint64 table = FileOffset(strtab);
    if (table == 0 || !inside(table, strsz, fBytes.size()))
      return found;
    auto text = [&](uint64 at) {
      if (at >= strsz)
        return std::string();
      const char* start = reinterpret_cast<const char*>(fBytes.data() + table + at);
      return std::string(start, strnlen(start, size_t(strsz - at)));
    };
    for (uint64 path : paths) {
      std::string list = text(path);
      for (size_t from = 0; from <= list.size();) {
        size_t colon = list.find(':', from);
        std::string directory =
            list.substr(from, colon == std::string::npos ? colon : colon - from);
        from = colon == std::string::npos ? list.size() + 1 : colon + 1;
        for (const char* token : {"$ORIGIN", "${ORIGIN}"}) {
          if (directory.rfind(token, 0) == 0)
            directory = origin + directory.substr(std::strlen(token));
        }
        if (directory.empty() || directory[0] != '/')
          continue;
        for (uint64 name : needed) {
          std::string library = directory + "/" + text(name);
          if (access(library.c_str(), R_OK) == 0)
            found.push_back(library);
        }
      }
    }
    return found;
  }

private:
#if __SIZEOF_POINTER__ == 8
  static constexpr unsigned char kClass = ELFCLASS64;
#else
  static constexpr unsigned char kClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  static constexpr unsigned char kData = ELFDATA2LSB;
#else
  static constexpr unsigned char kData = ELFDATA2MSB;
#endif
#if defined(__x86_64__)
  static constexpr uint16 kMachine = EM_X86_64;
#elif defined(__aarch64__)
  static constexpr uint16 kMachine = EM_AARCH64;
#elif defined(__i386__)
  static constexpr uint16 kMachine = EM_386;
#else
#error "add the ELF machine of this architecture"
#endif

  const ElfW(Ehdr) * Header() const
  {
    return reinterpret_cast<const ElfW(Ehdr)*>(fBytes.data());
  }
  const ElfW(Phdr) * Program(int i) const
  {
    return reinterpret_cast<const ElfW(Phdr)*>(fBytes.data() + Header()->e_phoff) + i;
  }
  // The file offset of an address of a loaded segment; 0 when none holds it.
  uint64 FileOffset(uint64 address) const
  {
    for (int i = 0; i < Header()->e_phnum; i++) {
      const auto* p = Program(i);
      if (p->p_type == PT_LOAD && address >= p->p_vaddr && address - p->p_vaddr < p->p_filesz)
        return p->p_offset + (address - p->p_vaddr);
    }
    return 0;
  }

  const std::vector<unsigned char>& fBytes;
  uint64 fFileSize;
};

// The part of the image the loader reads, and the file's size.
bool read_image(const char* path, std::vector<unsigned char>* bytes, uint64* fileSize)
{
  status_t status;
  std::string reason;
  int fd = open_regular_file(path, &status, &reason);
  if (fd < 0)
    return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && st.st_size > 0 && uint64(st.st_size) <= kMaxImageSize;
  *fileSize = ok ? uint64(st.st_size) : 0;
  // The headers come first; each read shows how far the next must go.
  uint64 want = std::min<uint64>(*fileSize, 4096);
  while (ok && want > bytes->size()) {
    size_t held = bytes->size();
    bytes->resize(size_t(want));
    ok = read_at(fd, bytes->data() + held, size_t(want) - held, held);
    want = std::min(ImageFile(*bytes, *fileSize).Extent(), *fileSize);
  }
  close(fd);
  if (ok && want < bytes->size())
    bytes->resize(size_t(want));
  return ok;
}

bool write_all(int fd, const std::vector<unsigned char>& bytes)
{
  return move_all(bytes.size(),
                  [&](size_t done) { return write(fd, bytes.data() + done, bytes.size() - done); });
}

}  // namespace

// The image is read once, checked, and loaded from a private copy in
// memory, so that a later write to the file (a reader copied over in place)
// cannot reach the mapped code.
image_id load_add_on(const char* path)
{
  if (path == nullptr || path[0] == '\0')
    return B_BAD_VALUE;
  std::vector<unsigned char> bytes;
  uint64 fileSize = 0;
  if (!read_image(path, &bytes, &fileSize))
    return B_ERROR;
  ImageFile image(bytes, fileSize);
  if (!image.Valid())
    return B_ERROR;
  // The copy has no section table: the loader never reads one.
  auto* header = reinterpret_cast<ElfW(Ehdr)*>(bytes.data());
  header->e_shoff = 0;
  header->e_shnum = 0;
  header->e_shstrndx = SHN_UNDEF;
  std::string file = path;
  size_t slash = file.rfind('/');
  std::string origin = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  char resolved[PATH_MAX];
  if (realpath(origin.c_str(), resolved) != nullptr)
    origin = resolved;

  int fd = memfd_create(file.c_str() + (slash == std::string::npos ? 0 : slash + 1), MFD_CLOEXEC);
  if (fd < 0)
    return B_ERROR;
  if (!write_all(fd, bytes)) {
    close(fd);
    return B_ERROR;
  }
  std::vector<void*> libraries;
  for (const std::string& library : image.OriginLibraries(origin)) {
    if (void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL))
      libraries.push_back(handle);
  }
  std::string copy = "/proc/self/fd/" + std::to_string(fd);
  void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The image holds its own references to what it needs.
  for (void* library : libraries)
    dlclose(library);
  if (handle == nullptr) {
    close(fd);
    return B_ERROR;
  }
  return gImages.Add({handle, fd});
}

status_t unload_add_on(image_id image)
{
  LoadedImage loaded;
  if (!gImages.Take(image, &loaded))
    return B_BAD_IMAGE_ID;
  status_t status = dlclose(loaded.handle) == 0 ? B_OK : B_ERROR;
  close(loaded.fd);
  return status;
}

status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location)
{
  if (name == nullptr || location == nullptr)
    return B_BAD_VALUE;
  void* handle = gImages.Find(image).handle;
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
