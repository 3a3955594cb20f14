// KHR_draco_mesh_compression: a primitive's attributes and triangles
// compressed by Draco, decoded by its library. Built as a module of its own
// that the reader loads only for a file that uses it: the library is large,
// and loading it would slow every start of a host.
#include "addons/gltf/GltfDracoModule.h"
#include "addons/gltf/GltfError.h"

#include <draco/compression/decode.h>

#include <new>

namespace gltf {

namespace {

// The attribute of the given id read as n floats per vertex, or nothing
// when the primitive does not name it.
void ReadDraco(const draco::PointCloud& cloud, int64 id, int n, const char* what, const Place& at,
               std::vector<float>& out)
{
  if (id < 0)
    return;
  const draco::PointAttribute* a = cloud.GetAttributeByUniqueId(uint32(id));
  if (a == nullptr)
    Fail(at.offset,
         at.path + ": the Draco data holds no attribute " + std::to_string(id) + " for " + what);
  uint32 points = cloud.num_points();
  out.assign(size_t(points) * size_t(n), 0.0f);
  float value[4] = {0, 0, 0, 1};
  for (uint32 p = 0; p < points; p++) {
    value[3] = 1;
    if (!a->ConvertValue<float>(a->mapped_index(draco::PointIndex(p)), int8_t(n), value))
      Fail(at.offset, at.path + ": the Draco data's " + what + " cannot be read as numbers");
    if (a->num_components() < 4 && n == 4)
      value[3] = 1;
    std::copy(value, value + n, out.begin() + size_t(p) * size_t(n));
  }
}

PrimitiveData Decode(Bytes data, const DracoPrimitive& draco, bool points, const Place& at)
{
  if (draco.position < 0)
    Fail(at.offset, at.path + ".attributes: expected the id of POSITION, found none");
  draco::DecoderBuffer buffer;
  buffer.Init(reinterpret_cast<const char*>(data.data), size_t(data.size));
  draco::Decoder decoder;
  std::unique_ptr<draco::PointCloud> cloud;
  const draco::Mesh* mesh = nullptr;
  if (points) {
    auto decoded = decoder.DecodePointCloudFromBuffer(&buffer);
    if (!decoded.ok())
      Fail(at.offset,
           at.path + ": the Draco data cannot be decoded: " + decoded.status().error_msg_string());
    cloud = std::move(decoded).value();
  } else {
    auto decoded = decoder.DecodeMeshFromBuffer(&buffer);
    if (!decoded.ok())
      Fail(at.offset,
           at.path + ": the Draco data cannot be decoded: " + decoded.status().error_msg_string());
    std::unique_ptr<draco::Mesh> decodedMesh = std::move(decoded).value();
    mesh = decodedMesh.get();
    cloud = std::move(decodedMesh);
  }
  PrimitiveData d;
  if (cloud->num_points() > uint32(INT32_MAX))
    Fail(at.offset, at.path + ": expected fewer than 2^31 points");
  d.vertices = cloud->num_points();
  ReadDraco(*cloud, draco.position, 3, "POSITION", at, d.positions);
  ReadDraco(*cloud, draco.normal, 3, "NORMAL", at, d.normals3);
  ReadDraco(*cloud, draco.texcoord, 2, "TEXCOORD_0", at, d.texcoords);
  ReadDraco(*cloud, draco.color, 4, "COLOR_0", at, d.colors);
  ReadDraco(*cloud, draco.joints, 4, "JOINTS_0", at, d.joints);
  ReadDraco(*cloud, draco.weights, 4, "WEIGHTS_0", at, d.weights);
  d.normals = draco.normal >= 0;
  if (mesh != nullptr) {
    d.indexed = true;
    d.indices.resize(size_t(mesh->num_faces()) * 3);
    for (uint32 f = 0; f < mesh->num_faces(); f++) {
      const draco::Mesh::Face& face = mesh->face(draco::FaceIndex(f));
      for (int c = 0; c < 3; c++) {
        uint32 v = face[c].value();
        if (v >= d.vertices)
          Fail(at.offset, at.path + ": a Draco face names point " + std::to_string(v) + " of "
                              + std::to_string(d.vertices));
        d.indices[size_t(f) * 3 + size_t(c)] = v;
      }
    }
  }
  return d;
}

}  // namespace

}  // namespace gltf

// No exception leaves the module: its outcome is the result and *error.
extern "C" __attribute__((visibility("default"))) bool velurn_gltf_decode_draco(
    const gltf::Bytes* data, const gltf::DracoPrimitive* draco, bool points, const gltf::Place* at,
    gltf::PrimitiveData* out, gltf::Error* error) noexcept
{
  try {
    *out = gltf::Decode(*data, *draco, points, *at);
    return true;
  } catch (const gltf::Error& e) {
    *error = e;
  } catch (const std::bad_alloc&) {
    *error = gltf::Error{at->offset, at->path + ": the Draco data takes more memory than there is",
                         QEV_ERR_NO_MEMORY};
  } catch (...) {
    *error = gltf::Error{at->offset, at->path + ": the Draco data cannot be decoded"};
  }
  return false;
}
