#pragma once

#include <vector>

// The faces of an M x N polygon mesh whose vertices came in rows of N. A
// face is four positions in the mesh's vertex list, v(m, n) = m * N + n,
// all wound alike so that the closing faces face the same way as the rest.
class DxfMesh {
public:
  struct Quad {
    long a, b, c, d;
  };

  // given: how many vertices the mesh actually has.
  DxfMesh(long m, long n, long flags, long given);

  // The faces whose four vertices exist.
  std::vector<Quad> Faces() const;
  // Whether the mesh has fewer vertices than M x N.
  bool IsShort() const;

private:
  bool Exists(long m, long n) const;
  long At(long m, long n) const { return m * fN + n; }
  void Add(std::vector<Quad>& faces, long m0, long n0, long m1, long n1) const;

  long fM, fN, fFlags, fGiven;
};
