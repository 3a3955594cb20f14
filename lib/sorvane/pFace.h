#pragma once

#include "lib/sorvane/pColor.h"
#include "lib/sorvane/pFloatColor.h"
#include "platform/support/SupportDefs.h"

class pMaterial;

// One polygon of an object: indices into the object's vertex list, in the
// order of its boundary, and a material it does not own.
class pFace {
public:
  pMaterial* material;

  pFace();
  pFace(pMaterial* m, long a, long b, long c);
  pFace(pMaterial* m, long a, long b, long c, long d);
  // A polygon of n corners; the indices are copied.
  pFace(pMaterial* m, long n, const int32* indices);
  pFace(const pFace& f);
  pFace& operator=(const pFace& f);
  ~pFace();

  void SetTo(pMaterial* m, long a, long b, long c);
  void SetTo(pMaterial* m, long a, long b, long c, long d);
  void SetTo(pMaterial* m, long n, const int32* indices);
  void SetTo(const pFace& f);

  int32 CountVertices() const { return fCount; }
  // The i-th vertex index; i is not checked.
  int32 operator[](long i) const { return fIndices[i]; }
  // The indices as one run, for drawing; null for a face without corners.
  const int32* Indices() const { return fIndices; }

  bool IsTriangle() const { return fCount == 3; }
  bool IsQuad() const { return fCount == 4; }
  pSpectra GetSpectra() const;
  pColor GetColor() const;
  // Turns the face over.
  void Reverse();

private:
  int32 fCount;
  int32* fIndices;
};
