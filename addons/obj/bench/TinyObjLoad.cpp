// obj-tinyobj <file>: loads an OBJ file with tinyobjloader (a benchmark
// peer) and computes smooth vertex normals for it, what our load gives: a
// normal per position, the area-weighted sum of its faces' normals.

#include "bench/compare/LoadReport.h"

#include <tiny_obj_loader.h>

#include <cmath>
#include <vector>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <file>\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  tinyobj::ObjReaderConfig config;
  // Polygons stay whole, so a quad counts as one face and adds one normal to each of its four
  // corners.
  config.triangulate = false;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(argv[1], config)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], reader.Error().c_str());
    return 1;
  }
  const std::vector<float>& v = reader.GetAttrib().vertices;
  // Laid out like v, three floats a position, so one offset, 3 * vertex_index, serves both arrays.
  std::vector<float> normals(v.size(), 0.0f);
  size_t faces = 0;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    const tinyobj::mesh_t& mesh = shape.mesh;
    size_t corner = 0;
    for (unsigned char count : mesh.num_face_vertices) {
      faces++;
      if (count >= 3) {
        const float* a = &v[3 * size_t(mesh.indices[corner].vertex_index)];
        const float* b = &v[3 * size_t(mesh.indices[corner + 1].vertex_index)];
        const float* c = &v[3 * size_t(mesh.indices[corner + 2].vertex_index)];
        float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        float wx = c[0] - a[0], wy = c[1] - a[1], wz = c[2] - a[2];
        // The cross product keeps its length, twice the area of the triangle the two edges span,
        // and that is the area weight in the sum. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
        float n[3] = {uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx};
        for (unsigned k = 0; k < count; k++) {
          float* to = &normals[3 * size_t(mesh.indices[corner + k].vertex_index)];
          to[0] += n[0];
          to[1] += n[1];
          to[2] += n[2];
        }
      }
      // Faces of fewer than three corners are stepped over too, so corner stays at the start of
      // the next face.
      corner += count;
    }
  }
  for (size_t i = 0; i < normals.size(); i += 3) {
    float length = std::sqrt(normals[i] * normals[i] + normals[i + 1] * normals[i + 1]
                             + normals[i + 2] * normals[i + 2]);
    // A position that no face uses, or whose normals cancel out, keeps a zero normal instead of
    // being divided by zero.
    if (length > 0)
      for (int k = 0; k < 3; k++)
        normals[i + k] /= length;
  }
  PrintLoadReport("tinyobj", start, v.size() / 3, faces, "tinyobjloader");
  return 0;
}
