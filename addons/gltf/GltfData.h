#pragma once

#include "addons/gltf/GltfDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace gltf {

struct Bytes {
  const uint8* data = nullptr;
  uint64 size = 0;
};

// An accessor's elements as they lie in memory: count elements of
// `components` components each, `stride` bytes apart.
struct Elements {
  const uint8* data = nullptr;
  uint64 count = 0;
  uint64 stride = 0;
  uint32 componentType = kFloat;
  uint32 components = 1;
  bool normalized = false;
};

// Where a buffer's bytes are: all in memory (a data URI), or in a file
// whose regions are read when asked for (a GLB's binary chunk, a file beside
// the model). size is what the source holds, at least the buffer's length.
struct BufferSource {
  const uint8* memory = nullptr;
  uint64 size = 0;
  std::function<void(uint64 offset, uint64 length, uint8* out)> read;
};

// The binary data of a document: buffer views (decoded from their meshopt
// form when compressed) and accessors, each range checked against what
// holds it before it is read. Only the bytes an accessor spans are read,
// into space that Release gives back for the next ones; decoded views and
// filled sparse accessors are made once and kept.
class Data {
public:
  // open gives a buffer's source, asked once per buffer when first needed.
  // inputBytes (the model's) and limit bound what decoding may make.
  Data(const Document& doc, std::function<BufferSource(uint32)> open, uint64 inputBytes,
       uint64 limit);
  ~Data();

  // A range of a view's bytes, valid until Release.
  Bytes View(uint32 view, uint64 offset, uint64 length);
  Bytes View(uint32 view) { return View(view, 0, fDoc.bufferViews[view].byteLength); }
  // An accessor's elements, valid until Release.
  Elements Access(uint32 accessor);
  // Checks an accessor's ranges, reading nothing of a plain one.
  uint64 Count(uint32 accessor);
  // The ranges read since the last Release may go.
  void Release() { fScratchUsed = 0; }

  // Element i's components as floats (integers normalized when the
  // accessor says so), n of them, the missing ones 0.
  static void Floats(const Elements& e, uint32 n, float* out);
  // Every element's first component as an index.
  static void Indices(const Elements& e, uint32* out);

  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

private:
  const BufferSource& Source(uint32 buffer, const Place& by);
  Bytes Range(uint32 buffer, uint64 offset, uint64 length, const Place& by);
  Bytes Decode(uint32 view);
  Elements Plain(const Accessor& a, bool read);
  Elements Fill(const Accessor& a);
  // What decoding makes is held to the load limit.
  void Charge(uint64 bytes, const Place& by);

  const Document& fDoc;
  std::function<BufferSource(uint32)> fOpen;
  uint64 fInputBytes;
  uint64 fLimit;
  uint64 fMade = 0;
  std::map<uint32, BufferSource> fSources;
  std::map<uint32, Bytes> fDecodedViews;
  std::map<uint32, Elements> fFilled;
  std::vector<std::unique_ptr<uint8[]>> fOwned;
  std::vector<std::vector<uint8>> fScratch;
  size_t fScratchUsed = 0;
};

}  // namespace gltf
