#define GL_GLEXT_PROTOTYPES
#include "app/render/FaceCorners.h"

#include "lib/sorvane/pObject.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace face_corners {

bool Drawn(const pFace& face, int32 vertexCount)
{
  if (face.CountVertices() < 3)
    return false;
  for (int32 i = 0; i < face.CountVertices(); i++) {
    if (face[i] < 0 || face[i] >= vertexCount)
      return false;
  }
  return true;
}

// Summed in double: a face far from the origin loses nothing to the
// products of its coordinates.
pVector3 Normal(const pPoint3* points, const int32* corners, int32 count)
{
  double nx = 0, ny = 0, nz = 0;
  const pPoint3* a = &points[corners[count - 1]];
  for (int32 i = 0; i < count; i++) {
    const pPoint3* b = &points[corners[i]];
    nx += (double(a->y) - b->y) * (double(a->z) + b->z);
    ny += (double(a->z) - b->z) * (double(a->x) + b->x);
    nz += (double(a->x) - b->x) * (double(a->y) + b->y);
    a = b;
  }
  double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !std::isfinite(length))
    return pVector3(0, 0, 0);
  return pVector3(float(nx / length), float(ny / length), float(nz / length));
}

namespace {

void fill(const pObject& object, float* out)
{
  int32 vertexCount = object.CountVertices();
  const pPoint3* points = vertexCount > 0 ? object.vertices->Items() : nullptr;
  auto put = [&out](const float* xyz, const pVector3& n) {
    out[0] = xyz[0];
    out[1] = xyz[1];
    out[2] = xyz[2];
    out[3] = n.x;
    out[4] = n.y;
    out[5] = n.z;
    out += 6;
  };
  for (int32 i = 0; i < object.CountFaces(); i++) {
    const pFace* face = object.faces[i];
    if (face == nullptr || !Drawn(*face, vertexCount))
      continue;
    pVector3 n = Normal(points, face->Indices(), face->CountVertices());
    for (int32 k = 0; k < face->CountVertices(); k++)
      put(&points[(*face)[k]].x, n);
  }
  pVector3 none(0, 0, 0);
  for (int32 i = 0; i < object.linePoints.CountItems(); i++)
    put(&object.linePoints[i].x, none);
}

}  // namespace

// Written into the buffer's own storage when OpenGL lends it: a large
// object is not held twice on its way.
int32 Upload(const pObject& object, uint32* buffer)
{
  int32 vertexCount = object.CountVertices();
  int32 corners = 0;
  for (int32 i = 0; i < object.CountFaces(); i++) {
    const pFace* face = object.faces[i];
    if (face != nullptr && Drawn(*face, vertexCount))
      corners += face->CountVertices();
  }
  size_t bytes = (size_t(corners) + object.linePoints.CountItems()) * 6 * sizeof(float);
  if (bytes == 0)
    return corners;
  glGenBuffers(1, buffer);
  glBindBuffer(GL_ARRAY_BUFFER, *buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
  void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (mapped != nullptr)
    fill(object, static_cast<float*>(mapped));
  // A store lost while mapped (or never lent) is given again from a copy.
  if (mapped == nullptr || glUnmapBuffer(GL_ARRAY_BUFFER) == GL_FALSE) {
    std::vector<float> copy(bytes / sizeof(float));
    fill(object, copy.data());
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), copy.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return corners;
}

void Renumbering::Take(const pFace& face)
{
  fFirst = fNext;
  fNext += uint32(face.CountVertices());
}

// Cut triangles name the face's vertices in another order: each is found
// among the corners (a vertex named twice is one place, so either corner).
void Renumbering::Renumber(const pFace& face, const std::vector<uint32>& indices, size_t from)
{
  int32 count = face.CountVertices();
  if (indices.size() - from == size_t(count)) {
    for (int32 k = 0; k < count; k++)
      fIndices.push_back(fFirst + uint32(k));
    return;
  }
  fLookup.clear();
  for (int32 k = 0; k < count; k++)
    fLookup.emplace_back(face[k], k);
  std::sort(fLookup.begin(), fLookup.end());
  for (size_t i = from; i < indices.size(); i++) {
    auto at =
        std::lower_bound(fLookup.begin(), fLookup.end(), std::make_pair(int32(indices[i]), 0));
    fIndices.push_back(fFirst + uint32(at->second));
  }
}

void Renumbering::Replace(std::vector<uint32>* indices)
{
  indices->swap(fIndices);
  fIndices.clear();
  fIndices.shrink_to_fit();
}

}  // namespace face_corners
