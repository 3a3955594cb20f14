#pragma once

#include "addons/gltf/GltfError.h"
#include "addons/gltf/GltfPrimitive.h"

// The Draco decoder's module, beside the program's libraries: its one
// entry, what the reader binds when a file first needs it.
namespace gltf {

inline constexpr const char* kDracoModule = "libvelurn-gltf-draco.so";
inline constexpr const char* kDracoEntry = "velurn_gltf_decode_draco";

// True with the primitive in *out, or false with the fault in *error.
typedef bool (*DracoDecoder)(const Bytes* data, const DracoPrimitive* draco, bool points,
                             const Place* at, PrimitiveData* out, Error* error) noexcept;

}  // namespace gltf
