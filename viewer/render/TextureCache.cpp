/*
 * Turns a model's texture names and carried images into decoded images and keeps them for one
 * world. A name is normalized, looked up beside the model, read whole within a byte limit and
 * decoded; carried bytes go straight to the decoder. Failure gives a null image and one line of
 * text. Both Get overloads end in Load, which relies on the caller holding the mutex, bounds the
 * bytes kept and remembers failures along with images.
 */
#include "viewer/render/TextureCache.h"

#include "lib/sorvane/pMaterial.h"
#include "platform/storage/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A path that ends in '/' gives an empty string.
std::string LastComponent(const std::string& path)
{
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A drive ("C:") or an Amiga-style volume ("Images:") before the first
// separator makes a name absolute.
bool HasVolume(const std::string& name)
{
  size_t colon = name.find(':');
  // Without a '/', find gives npos, the largest value, so "C:wood.png" has a volume;
  // "maps/a:b.png" has none, its colon comes later.
  return colon != std::string::npos && colon < name.find('/');
}

// Compares whole components: "maps/../a.png" climbs out, "a..b.png" does not.
bool ClimbsOut(const std::string& name)
{
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    if (name.compare(start, end - start, "..") == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// The whole file, read while it is a regular file of at most limit bytes;
// opened without blocking, so that a pipe put in the texture's place does
// not stall the viewer.
bool ReadFile(const entry_ref& ref, int64 limit, std::vector<uint8>& bytes, std::string& error)
{
  BPath path(&ref);
  if (path.InitCheck() != B_OK) {
    error = "not found";
    return false;
  }
  int fd = open(path.Path(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read.
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok)
    error = std::string("cannot be read: ") + std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    error = "not a regular file";
  else if (st.st_size > limit)
    error = "a file of " + std::to_string(int64(st.st_size)) + " bytes, more than the "
            + std::to_string(limit) + " taken";
  // The error text doubles as the flag, so callers must pass it in empty.
  ok = error.empty();
  if (ok) {
    // The size is fixed here: bytes appended later are left out, a file that shrinks fails as cut
    // short, and an empty one succeeds with no bytes.
    bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0) {
        error = got < 0 ? std::string("cannot be read: ") + std::strerror(errno)
                        : "cut short while it was read";
        ok = false;
        break;
      }
      done += size_t(got);
    }
  }
  close(fd);
  return ok;
}

// Names come from the file: control bytes must not reach a terminal.
std::string Printable(const char* text)
{
  std::string shown = text != nullptr ? text : "";
  // The cast keeps bytes from 128 up, as in UTF-8 names, which a signed char would put below 32.
  for (char& c : shown)
    if (uint8(c) < 32 || c == 127)
      c = '?';
  return shown;
}

}  // namespace

std::string TextureLookupName(const char* name)
{
  std::string text = name != nullptr ? name : "";
  // Comes first, as the tests below know only '/': "C:\maps\wood.png" becomes "C:/maps/wood.png",
  // then "wood.png".
  for (char& c : text)
    if (c == '\\')
      c = '/';
  if (HasVolume(text))
    return LastComponent(text.substr(text.find(':') + 1));
  if ((!text.empty() && text[0] == '/') || ClimbsOut(text))
    return LastComponent(text);
  return text;
}

SiblingFile FindTextureFile(const entry_ref& model, const char* name)
{
  std::string lookup = TextureLookupName(name);
  SiblingFile file = FindSibling(model, lookup.c_str(), SiblingNames::kBelow);
  std::string leaf = LastComponent(lookup);
  // The second result replaces the first, fault included, so the reported reason is the one for
  // the bare name.
  if (!file.Found() && leaf != lookup)
    file = FindSibling(model, leaf.c_str(), SiblingNames::kLeaf);
  return file;
}

TextureLoad LoadTexture(const entry_ref& model, const char* name, const char* material,
                        const TextureLimits& limits)
{
  TextureLoad load;
  std::string why;
  SiblingFile file = FindTextureFile(model, name);
  std::vector<uint8> bytes;
  if (file.fault == SiblingFault::kNotBeside)
    why = "not a file name beside the model";
  else if (file.fault == SiblingFault::kLinkOut)
    why = "a link out of the model's folder";
  else if (!file.Found())
    why = "not found";
  else if (ReadFile(file.ref, limits.maxFileBytes, bytes, why)) {
    TextureDecode decoded = DecodeTexture(bytes.data(), bytes.size(), limits);
    load.image = std::move(decoded.image);
    why = decoded.error;
  }
  if (!load.image)
    load.error =
        "texture '" + Printable(name) + "' of material '" + Printable(material) + "': " + why;
  return load;
}

TextureLoad DecodeCarriedTexture(const std::vector<uint8>& bytes, const char* name,
                                 const char* material, const TextureLimits& limits)
{
  TextureLoad load;
  std::string why;
  if (int64(bytes.size()) > limits.maxFileBytes) {
    why = "an image of " + std::to_string(bytes.size()) + " bytes, more than the "
          + std::to_string(limits.maxFileBytes) + " taken";
  } else {
    TextureDecode decoded = DecodeTexture(bytes.data(), bytes.size(), limits);
    load.image = std::move(decoded.image);
    why = decoded.error;
  }
  if (!load.image) {
    std::string what = name != nullptr && name[0] != '\0' ? "texture '" + Printable(name) + "'"
                                                          : std::string("embedded texture");
    load.error = what + " of material '" + Printable(material) + "': " + why;
  }
  return load;
}

TextureCache::TextureCache(const entry_ref& model, TextureLimits limits,
                           std::function<void(const std::string&)> report)
    : fModel(model), fLimits(limits), fReport(std::move(report))
{
  // Load calls fReport unchecked, so it must never be empty.
  if (!fReport)
    fReport = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

const TextureImage* TextureCache::Get(const char* name, const char* material)
{
  if (name == nullptr)
    return nullptr;
  // Held through reading and decoding, so threads asking for the same texture decode it once. The
  // report runs under it too and must not call back into the cache.
  std::lock_guard<std::mutex> lock(fMutex);
  // The key holds the name as given, without the material: a failure names only the first material
  // that asked.
  return Load({name, nullptr}, nullptr, name, material,
              [&] { return LoadTexture(fModel, name, material, fLimits); });
}

const TextureImage* TextureCache::Get(const pTextureMap& map, const char* material)
{
  // Delegates before locking, since the mutex is not recursive.
  if (!map.data)
    return Get(map.name, material);
  std::lock_guard<std::mutex> lock(fMutex);
  // The address keeps apart different images carried under the same name.
  return Load({map.name != nullptr ? map.name : "", map.data.get()}, map.data, map.name, material,
              [&] { return DecodeCarriedTexture(*map.data, map.name, material, fLimits); });
}

namespace {

// Counts every level: a 4 x 4 image takes 64 + 16 + 4 = 84 bytes.
int64 bytes_of(const TextureImage& image)
{
  int64 bytes = 0;
  for (const TextureLevel& level : image.levels)
    bytes += int64(level.pixels.size());
  return bytes;
}

}  // namespace

const TextureImage* TextureCache::Load(Key key, std::shared_ptr<const std::vector<uint8>> carried,
                                       const char* name, const char* material,
                                       const std::function<TextureLoad()>& load)
{
  auto found = fImages.find(key);
  if (found != fImages.end())
    return found->second.image.get();
  TextureLoad loaded;
  // Once the limit is reached nothing more is decoded; image and error both stay empty, which
  // selects the message below.
  if (fKeptBytes < fLimits.maxTotalBytes)
    loaded = load();
  // The size is known only after decoding. With 60 bytes kept of 100, an 84-byte image is dropped,
  // and a later one of 40 still fits.
  if (loaded.image && fKeptBytes + bytes_of(*loaded.image) > fLimits.maxTotalBytes)
    loaded.image.reset();
  if (loaded.image)
    fKeptBytes += bytes_of(*loaded.image);
  else if (loaded.error.empty())
    loaded.error = "texture '" + Printable(name) + "' of material '" + Printable(material)
                   + "': the model's textures would take more than the "
                   + std::to_string(fLimits.maxTotalBytes) + " bytes taken";
  if (!loaded.image)
    fReport(loaded.error);
  // A null image is stored too, so a failure is neither retried nor reported again until Forget.
  Entry entry{std::move(carried), std::move(loaded.image)};
  return fImages.emplace(std::move(key), std::move(entry)).first->second.image.get();
}

void TextureCache::Forget()
{
  std::lock_guard<std::mutex> lock(fMutex);
  fImages.clear();
  // Must go back to zero with the map, or the freed images would still count against the limit.
  fKeptBytes = 0;
}

void TextureCache::SetMaxTextureSize(int32 size)
{
  std::lock_guard<std::mutex> lock(fMutex);
  fLimits.maxTextureSize = size;
}
