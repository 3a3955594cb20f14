#define GL_GLEXT_PROTOTYPES
#include "viewer/render/FaceCorners.h"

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

void put(float* out, const pPoint3& p, const pVector3& n)
{
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
  out[3] = n.x;
  out[4] = n.y;
  out[5] = n.z;
}

// The vertices with zero normals, each triangle's normal on its provoking
// vertex, the other faces' own corners, then the line points.
void fill(const pObject& object, float* out)
{
  int32 vertexCount = object.CountVertices();
  const pPoint3* points = vertexCount > 0 ? object.vertices->Items() : nullptr;
  pVector3 none(0, 0, 0);
  for (int32 i = 0; i < vertexCount; i++)
    put(out + size_t(i) * kPointFloats, points[i], none);
  Renumbering numbers(vertexCount);
  for (int32 i = 0; i < object.CountFaces(); i++) {
    const pFace* face = object.faces[i];
    if (face == nullptr || !Drawn(*face, vertexCount))
      continue;
    numbers.Take(*face);
    pVector3 n = Normal(points, face->Indices(), face->CountVertices());
    if (face->CountVertices() == 3) {
      put(out + size_t(numbers.fProvoking) * kPointFloats, points[(*face)[numbers.fCorner]], n);
      continue;
    }
    for (int32 k = 0; k < face->CountVertices(); k++)
      put(out + (size_t(numbers.fFirst) + k) * kPointFloats, points[(*face)[k]], n);
  }
  out += size_t(numbers.fNext) * kPointFloats;
  for (int32 i = 0; i < object.linePoints.CountItems(); i++, out += kPointFloats)
    put(out, object.linePoints[i], none);
}

}  // namespace

// Written into the buffer's own storage when OpenGL lends it: a large
// object is not held twice on its way.
int32 Upload(const pObject& object, uint32* buffer)
{
  int32 vertexCount = object.CountVertices();
  Renumbering numbers(vertexCount);
  for (int32 i = 0; i < object.CountFaces(); i++) {
    const pFace* face = object.faces[i];
    if (face != nullptr && Drawn(*face, vertexCount))
      numbers.Take(*face);
  }
  int32 points = int32(numbers.fNext);
  size_t bytes = (size_t(points) + object.linePoints.CountItems()) * kPointFloats * sizeof(float);
  if (bytes == 0)
    return points;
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
  return points;
}

Renumbering::Renumbering(int32 vertexCount) : fNext(uint32(vertexCount)), fClaimed(vertexCount) {}

// A triangle claims a corner no other triangle has lit yet, else a copy of
// its last corner.
void Renumbering::Take(const pFace& face)
{
  if (face.CountVertices() == 3) {
    for (int32 k : {2, 0, 1}) {
      if (!fClaimed[face[k]]) {
        fClaimed[face[k]] = true;
        fCorner = k;
        fProvoking = uint32(face[k]);
        return;
      }
    }
    fCorner = 2;
    fProvoking = fNext++;
    return;
  }
  fFirst = fNext;
  fNext += uint32(face.CountVertices());
}

// A triangle turns so that the corner it lights comes last (OpenGL's
// provoking vertex), keeping its winding. Cut triangles name the face's
// vertices in another order: each is found among the corners (a vertex
// named twice is one place, so either corner).
void Renumbering::Renumber(const pFace& face, const std::vector<uint32>& indices, size_t from)
{
  int32 count = face.CountVertices();
  if (count == 3) {
    fIndices.push_back(uint32(face[(fCorner + 1) % 3]));
    fIndices.push_back(uint32(face[(fCorner + 2) % 3]));
    fIndices.push_back(fProvoking);
    return;
  }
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
