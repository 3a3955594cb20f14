#pragma once

#include "platform/support/SupportDefs.h"

// The Polygon File Format's words and sizes, as data.
namespace ply {

enum class Encoding : uint8 { kAscii, kBinaryLittleEndian, kBinaryBigEndian };

struct EncodingName {
  const char* name;
  Encoding encoding;
};

inline constexpr EncodingName kEncodings[] = {
    {"ascii", Encoding::kAscii},
    {"binary_little_endian", Encoding::kBinaryLittleEndian},
    {"binary_big_endian", Encoding::kBinaryBigEndian},
};

enum class Scalar : uint8 { kInt8, kUint8, kInt16, kUint16, kInt32, kUint32, kFloat32, kFloat64 };

struct ScalarName {
  const char* name;
  Scalar type;
  uint8 size;
};

// Each type under both of its names.
// clang-format off
inline constexpr ScalarName kScalars[] = {
    {"char",   Scalar::kInt8,    1}, {"int8",    Scalar::kInt8,    1},
    {"uchar",  Scalar::kUint8,   1}, {"uint8",   Scalar::kUint8,   1},
    {"short",  Scalar::kInt16,   2}, {"int16",   Scalar::kInt16,   2},
    {"ushort", Scalar::kUint16,  2}, {"uint16",  Scalar::kUint16,  2},
    {"int",    Scalar::kInt32,   4}, {"int32",   Scalar::kInt32,   4},
    {"uint",   Scalar::kUint32,  4}, {"uint32",  Scalar::kUint32,  4},
    {"float",  Scalar::kFloat32, 4}, {"float32", Scalar::kFloat32, 4},
    {"double", Scalar::kFloat64, 8}, {"float64", Scalar::kFloat64, 8},
};
// clang-format on

inline constexpr uint8 SizeOf(Scalar type)
{
  constexpr uint8 sizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
  return sizes[int(type)];
}

inline constexpr bool IsInteger(Scalar type)
{
  return type != Scalar::kFloat32 && type != Scalar::kFloat64;
}

// What a property means to the scene; everything else is skipped.
enum class Role : uint8 {
  kSkip,
  kX,
  kY,
  kZ,
  kNx,
  kNy,
  kNz,
  kRed,
  kGreen,
  kBlue,
  kAlpha,
  kS,
  kT,
  kIndices,
  // A face's texture coordinates, a pair for each corner.
  kCornerTexture,
};

struct RoleName {
  const char* name;
  Role role;
};

// clang-format off
inline constexpr RoleName kVertexRoles[] = {
    {"x", Role::kX}, {"y", Role::kY}, {"z", Role::kZ},
    {"nx", Role::kNx}, {"ny", Role::kNy}, {"nz", Role::kNz},
    {"red", Role::kRed}, {"green", Role::kGreen}, {"blue", Role::kBlue}, {"alpha", Role::kAlpha},
    {"diffuse_red", Role::kRed}, {"diffuse_green", Role::kGreen}, {"diffuse_blue", Role::kBlue},
    {"s", Role::kS}, {"t", Role::kT},
    {"u", Role::kS}, {"v", Role::kT},
    {"texture_u", Role::kS}, {"texture_v", Role::kT},
    {"texture_s", Role::kS}, {"texture_t", Role::kT},
};

inline constexpr RoleName kFaceRoles[] = {
    {"vertex_indices", Role::kIndices}, {"vertex_index", Role::kIndices},
    {"texcoord", Role::kCornerTexture},
    {"red", Role::kRed}, {"green", Role::kGreen}, {"blue", Role::kBlue}, {"alpha", Role::kAlpha},
};
// clang-format on

inline constexpr const char* kVertexElement = "vertex";
inline constexpr const char* kFaceElement = "face";
// The comment that names the image the texture coordinates refer to.
inline constexpr const char* kTextureComment = "TextureFile";

// The format check reads no more than this; the header may be longer, up
// to kMaxHeaderBytes.
inline constexpr uint64 kCheckBytes = 4096;
inline constexpr uint64 kMaxHeaderBytes = uint64(1) << 20;

// The fewest bytes a number takes in the text form: a digit and a blank.
inline constexpr uint64 kAsciiNumberBytes = 2;
// The longest number the text form may hold.
inline constexpr uint64 kMaxNumberBytes = 256;

}  // namespace ply
