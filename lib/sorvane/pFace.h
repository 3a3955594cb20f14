#pragma once

#include "lib/sorvane/pColor.h"
#include "lib/sorvane/pSpectra.h"
#include "platform/support/SupportDefs.h"

class pMaterial;

// One polygon of an object: indices into the object's vertex list, in the
// order of its boundary, and a material it does not own. Up to four corners
// are held inside the face, so triangles and quadrilaterals cost no
// allocation of their own; a larger polygon keeps its indices on the heap.
// No pointer leads into the face itself, so a face list may move faces with
// realloc. (Packing it to 28 bytes would misalign `material`, to which
// callers bind references.)
class pFace {
public:
  pMaterial* material;

  pFace() : material(nullptr), fCount(0) {}
  // Inline: readers build one per triangle.
  pFace(pMaterial* m, long a, long b, long c) : material(m), fCount(3)
  {
    fInline[0] = int32(a);
    fInline[1] = int32(b);
    fInline[2] = int32(c);
  }
  pFace(pMaterial* m, long a, long b, long c, long d) : material(m), fCount(4)
  {
    fInline[0] = int32(a);
    fInline[1] = int32(b);
    fInline[2] = int32(c);
    fInline[3] = int32(d);
  }
  // A polygon of n corners; the indices are copied.
  pFace(pMaterial* m, long n, const int32* indices) : material(m), fCount(0)
  {
    if (n < 0 || n > kInline) {
      SetTo(m, n, indices);
      return;
    }
    for (int32 i = 0; i < n; i++)
      fInline[i] = indices[i];
    fCount = int32(n);
  }
  pFace(const pFace& f);
  pFace(pFace&& f) noexcept : material(f.material), fCount(f.fCount)
  {
    for (int32 i = 0; i < kInline; i++)
      fInline[i] = f.fInline[i];
    f.fCount = 0;
  }
  pFace& operator=(const pFace& f);
  pFace& operator=(pFace&& f) noexcept;
  ~pFace() { Free(); }

  void SetTo(pMaterial* m, long a, long b, long c);
  void SetTo(pMaterial* m, long a, long b, long c, long d);
  void SetTo(pMaterial* m, long n, const int32* indices);
  void SetTo(const pFace& f);

  int32 CountVertices() const { return fCount; }
  // The i-th vertex index; i is not checked.
  int32 operator[](long i) const { return Indices()[i]; }
  // The indices as one run, for drawing.
  const int32* Indices() const { return fCount <= kInline ? fInline : fHeap; }

  bool IsTriangle() const { return fCount == 3; }
  bool IsQuad() const { return fCount == 4; }
  pSpectra GetSpectra() const;
  pColor GetColor() const;
  // Turns the face over.
  void Reverse();
  // Whether any face anywhere keeps its indices on the heap.
  static bool AnyOnHeap();

private:
  static constexpr int32 kInline = 4;

  int32* Data() { return fCount <= kInline ? fInline : fHeap; }
  void Free()
  {
    if (fCount > kInline)
      FreeHeap();
  }
  void FreeHeap();

  int32 fCount;
  union {
    int32 fInline[kInline];
    int32* fHeap;
  };
};
