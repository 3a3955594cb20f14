#include "app/render/FaceCorners.h"

#include "lib/sorvane/pObject.h"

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
  for (int32 i = 0; i < count; i++) {
    const pPoint3& a = points[corners[i]];
    const pPoint3& b = points[corners[(i + 1) % count]];
    nx += (double(a.y) - b.y) * (double(a.z) + b.z);
    ny += (double(a.z) - b.z) * (double(a.x) + b.x);
    nz += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !std::isfinite(length))
    return pVector3(0, 0, 0);
  return pVector3(float(nx / length), float(ny / length), float(nz / length));
}

void Append(const pObject& object, std::vector<float>* interleaved)
{
  int32 vertexCount = object.CountVertices();
  if (vertexCount == 0)
    return;
  const pPoint3* points = object.vertices->Items();
  size_t corners = 0;
  for (int32 i = 0; i < object.CountFaces(); i++) {
    const pFace* face = object.faces[i];
    if (face != nullptr && Drawn(*face, vertexCount))
      corners += face->CountVertices();
  }
  interleaved->reserve(interleaved->size() + corners * 6);
  for (int32 i = 0; i < object.CountFaces(); i++) {
    const pFace* face = object.faces[i];
    if (face == nullptr || !Drawn(*face, vertexCount))
      continue;
    pVector3 n = Normal(points, face->Indices(), face->CountVertices());
    for (int32 k = 0; k < face->CountVertices(); k++) {
      const pPoint3& p = points[(*face)[k]];
      interleaved->insert(interleaved->end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
  }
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
