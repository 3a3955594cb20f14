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

// The binary data of a document: buffers as the loader gives them, buffer
// views (decoded from their meshopt form when compressed) and accessors,
// each range checked against what holds it before it is used. Views and
// accessors that must be made (decoded, or sparse ones filled in) are made
// once and kept.
class Data {
public:
  // load gives the bytes of a buffer, at least its byteLength of them; it
  // is asked once per buffer, when first needed. inputBytes (all the files
  // read) and limit bound what decoding may allocate.
  Data(const Document& doc, std::function<Bytes(uint32)> load, uint64 inputBytes, uint64 limit);
  ~Data();

  Bytes View(uint32 view);
  Elements Access(uint32 accessor);

  // Element i's components as floats (integers normalized when the
  // accessor says so), n of them, the missing ones 0.
  static void Floats(const Elements& e, uint32 n, float* out);
  // Every element's first component as an index.
  static void Indices(const Elements& e, uint32* out);

  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

private:
  Bytes BufferBytes(uint32 buffer, const Place& by);
  Bytes Decode(const BufferView& view);
  Elements Plain(const Accessor& a);
  Elements Fill(const Accessor& a);
  // What decoding makes is held to the load limit.
  void Charge(uint64 bytes, const Place& by);

  const Document& fDoc;
  std::function<Bytes(uint32)> fLoad;
  uint64 fInputBytes;
  uint64 fLimit;
  uint64 fMade = 0;
  std::map<uint32, Bytes> fBuffers;
  std::map<uint32, Bytes> fDecodedViews;
  std::map<uint32, Elements> fFilled;
  std::vector<std::unique_ptr<uint8[]>> fOwned;
};

}  // namespace gltf
