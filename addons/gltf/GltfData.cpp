/*
 * Turns the accessors of a glTF document into runs of elements in memory, and those into floats or
 * indices. Access sends a plain accessor through Plain, View and Range to its buffer's source,
 * which is opened on first use. A view with meshopt compression goes through Decode instead, and a
 * sparse accessor is assembled by Fill. Both results are owned here, cached by index and charged
 * to one load limit before their memory is taken. Ranges are checked before View is called, since
 * View and Range do no checking themselves.
 */
#include "addons/gltf/GltfData.h"

#include "addons/gltf/GltfError.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstring>

namespace gltf {

namespace {

// The second number is one past the last byte: from 8 with length 4 gives "bytes 8 to 12".
std::string RangeText(uint64 from, uint64 length)
{
  return "bytes " + std::to_string(from) + " to " + std::to_string(from + length);
}

// Whether count elements of size bytes, stride apart, from offset fit in
// room bytes (without overflowing on lying numbers).
bool Fits(uint64 offset, uint64 count, uint64 stride, uint64 size, uint64 room)
{
  // The offset is compared first, so that room - offset cannot wrap below zero.
  if (offset > room || size > room - offset)
    return false;
  // The last element needs only its size, not a full stride: two elements of 12 bytes, 16 apart,
  // fit in 28 bytes, as (28 - 12) / 16 = 1. Dividing avoids a product that could overflow; stride
  // must not be zero.
  return count == 0 || (count - 1) <= (room - offset - size) / stride;
}

template <class T>
T Load(const uint8* p)
{
  // Copied rather than read through a cast pointer, because an element may start at an address not
  // aligned for T.
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <class T>
float Normalize(T v)
{
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else if constexpr (std::is_signed_v<T>) {
    // Signed types reach one step further below zero than above: -128 / 127 is just under -1, so
    // it is clamped and both -127 and -128 give -1.
    return std::max(float(v) / float(std::numeric_limits<T>::max()), -1.0f);
  } else {
    // Divided as double because a float cannot hold the largest 32-bit value exactly.
    return float(double(v) / double(std::numeric_limits<T>::max()));
  }
}

template <class T>
void ConvertFloats(const Elements& e, uint32 n, float* out)
{
  // The output has n floats per element whatever the accessor holds: two components read with n =
  // 3 get a zero third, and four read with n = 3 lose the last.
  uint32 kept = std::min(n, e.components);
  const uint8* p = e.data;
  for (uint64 i = 0; i < e.count; i++, p += e.stride, out += n) {
    for (uint32 c = 0; c < kept; c++) {
      T v = Load<T>(p + c * sizeof(T));
      out[c] = e.normalized ? Normalize(v) : float(v);
    }
    for (uint32 c = kept; c < n; c++)
      out[c] = 0;
  }
}

// Widens each index to 32 bits; out must have room for e.count of them.
template <class T>
void ConvertIndices(const Elements& e, uint32* out)
{
  const uint8* p = e.data;
  for (uint64 i = 0; i < e.count; i++, p += e.stride)
    out[i] = Load<T>(p);
}

}  // namespace

// Nothing is opened here; open is called when a buffer's data is first needed.
Data::Data(const Document& doc, std::function<BufferSource(uint32)> open, uint64 inputBytes,
           uint64 limit)
    : fDoc(doc), fOpen(std::move(open)), fInputBytes(inputBytes), fLimit(limit)
{
}

Data::~Data() = default;

// The total only grows, and callers charge before they allocate, so a load over the limit fails
// without taking the memory. The message shows whole megabytes: 268435456 >> 20 is 256.
void Data::Charge(uint64 bytes, const Place& by)
{
  fMade += bytes;
  if (fMade > fLimit)
    Fail(by.offset,
         by.path + ": the decoded data takes more than the load limit of "
             + std::to_string(fLimit >> 20) + " MB (VELURN_LOAD_LIMIT_MB)",
         QEV_ERR_NO_MEMORY);
}

// Opens each buffer once and keeps its source; by only says whom to blame in an error.
const BufferSource& Data::Source(uint32 buffer, const Place& by)
{
  auto found = fSources.find(buffer);
  if (found != fSources.end())
    return found->second;
  const Buffer& b = fDoc.buffers[buffer];
  // A fallback buffer that does have a URI is opened like any other.
  if (b.fallback && !b.uri)
    Fail(by.offset, by.path + ": its data lies in buffer " + std::to_string(buffer)
                        + ", a fallback for compressed data that holds none");
  return fSources[buffer] = fOpen(buffer);
}

// Views lie within their buffers' declared lengths, which the sources hold.
Bytes Data::Range(uint32 buffer, uint64 offset, uint64 length, const Place& by)
{
  const BufferSource& source = Source(buffer, by);
  // Data already in memory is handed out in place, without a copy.
  if (source.memory != nullptr)
    return Bytes{source.memory + offset, length};
  // Each read gets a slot of its own, because Fill holds its base, indices and values at the same
  // time and a shared slot would overwrite them.
  if (fScratchUsed == fScratch.size())
    fScratch.emplace_back();
  std::vector<uint8>& space = fScratch[fScratchUsed++];
  space.resize(size_t(length));
  source.read(offset, length, space.data());
  return Bytes{space.data(), length};
}

// The offset counts from the start of the view. For a compressed view that means the decoded
// bytes, so the whole view is decoded once and later calls take their part from the cache.
Bytes Data::View(uint32 view, uint64 offset, uint64 length)
{
  const BufferView& v = fDoc.bufferViews[view];
  if (v.meshopt) {
    auto found = fDecodedViews.find(view);
    Bytes decoded = found != fDecodedViews.end() ? found->second : Decode(view);
    return Bytes{decoded.data + offset, length};
  }
  return Range(v.buffer, v.byteOffset + offset, length, v.at);
}

Bytes Data::Decode(uint32 index)
{
  const BufferView& view = fDoc.bufferViews[index];
  const MeshoptSource& m = *view.meshopt;
  std::string path = view.at.path + ".extensions.EXT_meshopt_compression";
  const BufferSource& from = Source(m.buffer, view.at);
  // The compressed data is treated as one element as long as the range, which turns the check into
  // a plain bounds test.
  if (!Fits(m.byteOffset, 1, 1, m.byteLength, from.size))
    Fail(view.at.offset,
         path + ": expected a range within buffer " + std::to_string(m.buffer) + "'s "
             + std::to_string(from.size) + " bytes, found " + RangeText(m.byteOffset, m.byteLength),
         QEV_ERR_MISMATCH_LENGTH);
  uint64 size = m.count * uint64(m.byteStride);
  // Once this holds, count times stride is at most the view's length, so the size computed above
  // cannot have overflowed when the next check uses it.
  if (m.count > view.byteLength / m.byteStride)
    Fail(view.at.offset,
         path + ": expected at most " + std::to_string(view.byteLength)
             + " decoded bytes (the view's length), found " + std::to_string(m.count)
             + " elements of " + std::to_string(m.byteStride),
         QEV_ERR_MISMATCH_LENGTH);
  // Keeps a few compressed bytes from claiming a huge result; the extra 4096 leaves room for tiny
  // inputs, where a ratio alone would be too strict.
  if (size > m.byteLength * kMeshoptRatio + 4096)
    Fail(view.at.offset,
         path + ": expected at most " + std::to_string(kMeshoptRatio)
             + " times the compressed bytes decoded, found " + std::to_string(size) + " bytes from "
             + std::to_string(m.byteLength),
         QEV_ERR_MISMATCH_LENGTH);
  // The charge is the view's full length, as that is what gets allocated, even if the elements
  // fill less.
  Charge(view.byteLength, view.at);
  Bytes source = Range(m.buffer, m.byteOffset, m.byteLength, view.at);
  auto owned = std::make_unique<uint8[]>(size_t(view.byteLength));
  // Bytes after the last element stay zero: 8 elements of 12 bytes in a view of 100 leave 4 of
  // them.
  std::memset(owned.get(), 0, size_t(view.byteLength));
  const unsigned char* in = source.data;
  int result = 0;
  switch (m.mode) {
    case MeshoptMode::kAttributes:
      result = meshopt_decodeVertexBuffer(owned.get(), m.count, m.byteStride, in, m.byteLength);
      break;
    case MeshoptMode::kTriangles:
      result = meshopt_decodeIndexBuffer(owned.get(), m.count, m.byteStride, in, m.byteLength);
      break;
    case MeshoptMode::kIndices:
      result = meshopt_decodeIndexSequence(owned.get(), m.count, m.byteStride, in, m.byteLength);
      break;
  }
  // The meshopt decoders return zero on success. This must be tested before the filters, which
  // would otherwise work on half-decoded data.
  if (result != 0)
    Fail(view.at.offset, path + ": the compressed data cannot be decoded (meshopt error "
                             + std::to_string(result) + ")");
  // Filters rewrite the decoded elements in place, so they need the same count and stride as the
  // decoder.
  switch (m.filter) {
    case MeshoptFilter::kNone:
      break;
    case MeshoptFilter::kOctahedral:
      meshopt_decodeFilterOct(owned.get(), m.count, m.byteStride);
      break;
    case MeshoptFilter::kQuaternion:
      meshopt_decodeFilterQuat(owned.get(), m.count, m.byteStride);
      break;
    case MeshoptFilter::kExponential:
      meshopt_decodeFilterExp(owned.get(), m.count, m.byteStride);
      break;
  }
  // The pointer is taken before the owner moves into fOwned; the move leaves the bytes where they
  // are, so the cached range stays valid.
  Bytes bytes{owned.get(), view.byteLength};
  fOwned.push_back(std::move(owned));
  fDecodedViews[index] = bytes;
  return bytes;
}

Elements Data::Access(uint32 accessor)
{
  const Accessor& a = fDoc.accessors[accessor];
  // Only sparse accessors are cached here, since they cost an allocation and a merge; a plain one
  // is mostly a pointer into its view.
  if (!a.sparse)
    return Plain(a, true);
  auto found = fFilled.find(accessor);
  if (found != fFilled.end())
    return found->second;
  Elements filled = Fill(a);
  fFilled[accessor] = filled;
  return filled;
}

// Checks the accessor as well as counting. A plain one is validated without reading its elements,
// while a sparse one is filled, because its checks are part of Fill.
uint64 Data::Count(uint32 accessor)
{
  const Accessor& a = fDoc.accessors[accessor];
  return a.sparse ? Access(accessor).count : Plain(a, false).count;
}

Elements Data::Plain(const Accessor& a, bool read)
{
  Elements e;
  e.count = a.count;
  e.componentType = a.componentType;
  e.components = a.components;
  e.normalized = a.normalized;
  uint64 size = a.ElementSize();
  // Elements are packed tightly unless the view sets a stride of its own below.
  e.stride = size;
  if (a.bufferView < 0)
    Fail(a.at.offset, a.at.path + ": expected a buffer view or sparse values, found neither");
  uint32 index = uint32(a.bufferView);
  const BufferView& v = fDoc.bufferViews[index];
  if (v.byteStride != 0) {
    if (v.byteStride < size)
      Fail(a.at.offset,
           a.at.path + ": expected elements of at most the stride of buffer view "
               + std::to_string(index) + " (" + std::to_string(v.byteStride) + " bytes), found "
               + std::to_string(size) + " bytes",
           QEV_ERR_MISMATCH_LENGTH);
    e.stride = v.byteStride;
  }
  if (!Fits(a.byteOffset, a.count, e.stride, size, v.byteLength))
    Fail(a.at.offset,
         a.at.path + ": expected " + std::to_string(a.count) + " elements of "
             + std::to_string(size) + " bytes, " + std::to_string(e.stride)
             + " apart, within buffer view " + std::to_string(index) + "'s "
             + std::to_string(v.byteLength) + " bytes from byte " + std::to_string(a.byteOffset),
         QEV_ERR_MISMATCH_LENGTH);
  // From the first byte of the first element to the last byte of the last: 3 elements of 12 bytes,
  // 16 apart, span 2 * 16 + 12 = 44.
  uint64 span = (a.count - 1) * e.stride + size;
  if (!read) {
    // Opening the source without reading still reports a buffer that holds no data. For a
    // compressed view, that is the buffer with the compressed bytes.
    Source(v.meshopt ? v.meshopt->buffer : v.buffer, a.at);
    return e;
  }
  e.data = View(index, a.byteOffset, span).data;
  return e;
}

// A sparse accessor: its base elements (or zeros), then the elements the
// sparse values replace.
Elements Data::Fill(const Accessor& a)
{
  const Sparse& s = *a.sparse;
  uint64 size = a.ElementSize();
  std::string path = a.at.path + ".sparse";
  // Zeros come from no data at all: their number is bounded by the input.
  if (a.bufferView < 0 && a.count > (fInputBytes * kZeroFillRatio + 4096) / size)
    Fail(a.at.offset,
         a.at.path + ": expected at most " + std::to_string(kZeroFillRatio)
             + " times the input's bytes in elements without a buffer view, found "
             + std::to_string(a.count) + " elements of " + std::to_string(size) + " bytes",
         QEV_ERR_MISMATCH_LENGTH);
  Elements base;
  if (a.bufferView >= 0)
    base = Plain(a, true);
  // By now count is bounded either way, by Plain's fit within the view or by the zero-fill check
  // above.
  uint64 total = a.count * size;
  Charge(total, a.at);
  auto owned = std::make_unique<uint8[]>(size_t(total));
  uint8* out = owned.get();
  if (a.bufferView >= 0) {
    // Copying element by element drops the base's stride, so the result is tightly packed and an
    // index times size finds its element.
    for (uint64 i = 0; i < a.count; i++)
      std::memcpy(out + i * size, base.data + i * base.stride, size_t(size));
  } else {
    std::memset(out, 0, size_t(total));
  }
  uint64 indexSize = ComponentSize(s.indicesType);
  const BufferView& indicesView = fDoc.bufferViews[s.indicesView];
  // Sparse indices and values have no stride, so element size serves as both stride and size.
  if (!Fits(s.indicesOffset, s.count, indexSize, indexSize, indicesView.byteLength))
    Fail(a.at.offset,
         path + ".indices: expected " + std::to_string(s.count) + " indices within buffer view "
             + std::to_string(s.indicesView) + "'s " + std::to_string(indicesView.byteLength)
             + " bytes from byte " + std::to_string(s.indicesOffset),
         QEV_ERR_MISMATCH_LENGTH);
  const BufferView& valuesView = fDoc.bufferViews[s.valuesView];
  if (!Fits(s.valuesOffset, s.count, size, size, valuesView.byteLength))
    Fail(a.at.offset,
         path + ".values: expected " + std::to_string(s.count) + " elements of "
             + std::to_string(size) + " bytes within buffer view " + std::to_string(s.valuesView)
             + "'s " + std::to_string(valuesView.byteLength) + " bytes from byte "
             + std::to_string(s.valuesOffset),
         QEV_ERR_MISMATCH_LENGTH);
  Bytes indices = View(s.indicesView, s.indicesOffset, s.count * indexSize);
  Bytes values = View(s.valuesView, s.valuesOffset, s.count * size);
  // Wrapped as one-component elements so that Indices can widen any index type to 32 bits.
  Elements which{indices.data, s.count, indexSize, s.indicesType, 1, false};
  std::vector<uint32> at(size_t(s.count));
  Indices(which, at.data());
  const uint8* value = values.data;
  for (uint64 i = 0; i < s.count; i++, value += size) {
    // Tested before the copy, as a larger index would write past the end of the filled elements.
    if (at[i] >= a.count)
      Fail(a.at.offset, path + ".indices: expected indices below the accessor's count of "
                            + std::to_string(a.count) + ", found " + std::to_string(at[i]) + " at "
                            + std::to_string(i));
    // Values are applied in order, so if an index is repeated the last value wins.
    std::memcpy(out + uint64(at[i]) * size, value, size_t(size));
  }
  Elements filled{owned.get(), a.count, size, a.componentType, a.components, a.normalized};
  fOwned.push_back(std::move(owned));
  return filled;
}

// Writes n floats for each element, so out must hold e.count * n. Integers marked as normalized
// are scaled, others keep their value.
void Data::Floats(const Elements& e, uint32 n, float* out)
{
  switch (e.componentType) {
    case kFloat:
      return ConvertFloats<float>(e, n, out);
    case kByte:
      return ConvertFloats<int8>(e, n, out);
    case kUnsignedByte:
      return ConvertFloats<uint8>(e, n, out);
    case kShort:
      return ConvertFloats<int16>(e, n, out);
    case kUnsignedShort:
      return ConvertFloats<uint16>(e, n, out);
    case kUnsignedInt:
      return ConvertFloats<uint32>(e, n, out);
  }
}

void Data::Indices(const Elements& e, uint32* out)
{
  switch (e.componentType) {
    case kUnsignedByte:
      return ConvertIndices<uint8>(e, out);
    case kUnsignedShort:
      return ConvertIndices<uint16>(e, out);
    // Any type other than the two narrower ones is read as four-byte indices.
    default:
      return ConvertIndices<uint32>(e, out);
  }
}

}  // namespace gltf
