#include "addons/dxf/DxfMesh.h"

#include "addons/dxf/DxfFormat.h"

#include <algorithm>

DxfMesh::DxfMesh(long m, long n, long flags, long given)
    : fM(m), fN(n), fFlags(flags), fGiven(std::max(given, 0L))
{
}

bool DxfMesh::IsShort() const
{
  if (fM <= 0 || fN <= 0)
    return false;
  // M and N come from the file: compare without forming a product that overflows.
  return fM > fGiven || fN > fGiven || fM * fN > fGiven;
}

bool DxfMesh::Exists(long m, long n) const
{
  if (m < 0 || n < 0 || m >= fM || n >= fN)
    return false;
  if (m == 0)
    return n < fGiven;
  return fN <= fGiven && At(m, n) < fGiven;
}

// The face of the cell from (m0, n0) to (m1, n1), turning the same way as
// (v(m, n+1), v(m, n), v(m+1, n), v(m+1, n+1)).
void DxfMesh::Add(std::vector<Quad>& faces, long m0, long n0, long m1, long n1) const
{
  if (Exists(m0, n1) && Exists(m0, n0) && Exists(m1, n0) && Exists(m1, n1))
    faces.push_back({At(m0, n1), At(m0, n0), At(m1, n0), At(m1, n1)});
}

std::vector<DxfMesh::Quad> DxfMesh::Faces() const
{
  std::vector<Quad> faces;
  if (fM <= 0 || fN <= 0)
    return faces;
  // Rows and columns beyond the vertices given hold no face: bound the loops
  // by what exists, not by the counts the file claims.
  long rows = std::min(fM, fGiven / fN + (fGiven % fN != 0));
  long columns = std::min(fN, fGiven);
  bool closedN = fFlags & DXF_POLY_CLOSED_N;
  bool closedM = fFlags & DXF_POLY_CLOSED_M;
  for (long m = 0; m + 1 < rows; m++) {
    for (long n = 0; n + 1 < columns; n++)
      Add(faces, m, n, m + 1, n + 1);
    if (closedN)
      Add(faces, m, fN - 1, m + 1, 0);
  }
  if (closedM && rows == fM) {
    for (long n = 0; n + 1 < columns; n++)
      Add(faces, fM - 1, n, 0, n + 1);
    if (closedN)
      Add(faces, fM - 1, fN - 1, 0, 0);
  }
  return faces;
}
