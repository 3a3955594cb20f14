#pragma once

#include "addons/ply/PlyInput.h"
#include "qev/QEVerrors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// The two forms of a PLY body behind one set of reads, so that one walk of
// the elements serves both: values as doubles, integers (list counts,
// indices) as int64, and skips.
namespace ply {

// A value for a message, as short as it reads.
inline std::string Number(double v)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", v);
  return text;
}

// The binary form in the file's byte order; kSwap when it is not the
// machine's.
template <bool kSwap>
class BinaryBody {
public:
  static constexpr bool kText = false;

  explicit BinaryBody(PlyInput& in) : fIn(in) {}

  PlyInput& In() { return fIn; }

  double Value(Scalar type)
  {
    size_t n = SizeOf(type);
    if (!fIn.Ensure(n))
      Ends(n);
    fIn.MarkValue();
    double v = Decode(type, fIn.Cursor());
    fIn.Advance(n);
    return v;
  }

  int64 Integer(Scalar type)
  {
    size_t n = SizeOf(type);
    if (!fIn.Ensure(n))
      Ends(n);
    fIn.MarkValue();
    const uint8* p = fIn.Cursor();
    int64 v;
    switch (type) {
      case Scalar::kInt8:
        v = int8(p[0]);
        break;
      case Scalar::kUint8:
        v = p[0];
        break;
      case Scalar::kInt16:
        v = int16(Load<uint16>(p));
        break;
      case Scalar::kUint16:
        v = Load<uint16>(p);
        break;
      case Scalar::kInt32:
        v = int32(Load<uint32>(p));
        break;
      case Scalar::kUint32:
        v = Load<uint32>(p);
        break;
      default:
        v = Whole(Decode(type, p));
        break;
    }
    fIn.Advance(n);
    return v;
  }

  void SkipValues(Scalar type, uint64 n)
  {
    uint64 bytes = n * SizeOf(type);
    if (bytes > fIn.Left())
      Ends(bytes);
    fIn.Skip(bytes);
  }

  // The most values of that type the rest of the input can hold.
  uint64 MostValues(Scalar type) const { return fIn.Left() / SizeOf(type); }

  static double Decode(Scalar type, const uint8* p)
  {
    switch (type) {
      case Scalar::kInt8:
        return int8(p[0]);
      case Scalar::kUint8:
        return p[0];
      case Scalar::kInt16:
        return int16(Load<uint16>(p));
      case Scalar::kUint16:
        return Load<uint16>(p);
      case Scalar::kInt32:
        return int32(Load<uint32>(p));
      case Scalar::kUint32:
        return Load<uint32>(p);
      case Scalar::kFloat32:
        return Bits<float>(Load<uint32>(p));
      case Scalar::kFloat64:
        return Bits<double>(Load<uint64>(p));
    }
    return 0;
  }

  template <class T>
  static T Load(const uint8* p)
  {
    T v;
    std::memcpy(&v, p, sizeof(v));
    if constexpr (kSwap) {
      if constexpr (sizeof(T) == 2)
        v = __builtin_bswap16(v);
      else if constexpr (sizeof(T) == 4)
        v = __builtin_bswap32(v);
      else
        v = __builtin_bswap64(v);
    }
    return v;
  }

  // A read of `needed` bytes found the input shorter.
  [[noreturn]] void Ends(uint64 needed)
  {
    fIn.Fail(QEV_ERR_END_OF_INPUT, "the file ends: " + std::to_string(needed) + " bytes needed, "
                                       + std::to_string(fIn.Left()) + " left");
  }

private:
  template <class F, class U>
  static F Bits(U bits)
  {
    F f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
  }

  int64 Whole(double v)
  {
    if (!(std::fabs(v) <= 9007199254740992.0) || v != std::floor(v))
      fIn.FailValue(QEV_ERR_BAD_VALUE, "expected a whole number, found " + Number(v));
    return int64(v);
  }

  PlyInput& fIn;
};

// The text form: numbers between blanks, whatever the lines.
class TextBody {
public:
  static constexpr bool kText = true;

  explicit TextBody(PlyInput& in) : fIn(in) { fIn.SetText(true); }

  PlyInput& In() { return fIn; }

  double Value(Scalar)
  {
    double v;
    if (!fIn.NextNumber(v))
      fIn.Fail(QEV_ERR_END_OF_INPUT, "expected a number, found the end of the file");
    return v;
  }

  int64 Integer(Scalar)
  {
    int64 v;
    bool whole;
    if (!fIn.NextInteger(v, whole))
      fIn.Fail(QEV_ERR_END_OF_INPUT, "expected a number, found the end of the file");
    if (!whole)
      fIn.FailValue(QEV_ERR_MISMATCH_LITERAL,
                    "expected a whole number, found " + Number(fIn.LastNumber()));
    return v;
  }

  void SkipValues(Scalar type, uint64 n)
  {
    for (uint64 i = 0; i < n; i++)
      Value(type);
  }

  uint64 MostValues(Scalar) const { return (fIn.Left() + 1) / kAsciiNumberBytes; }

private:
  PlyInput& fIn;
};

}  // namespace ply
