#pragma once

#include "lib/sorvane/FloatColor.h"
#include "lib/sorvane/pColor.h"
#include "platform/support/SupportDefs.h"

class pMaterial;

// One polygon of an object: indices into the object's vertex list, in the
// order of its boundary, and a material it does not own. Up to four corners
// are held inside the face, so triangles and quadrilaterals cost no
// allocation of their own; a larger polygon keeps its indices on the heap.
// A face is 24 bytes, the largest part of a big mesh's memory: the fourth
// slot holds a quadrilateral's last index or, for any other face, a mark of
// its kind (the number of corners held, or indices on the heap). The few
// values kept for marks never stand in that slot as an index: such a
// quadrilateral goes to the heap. No pointer leads into the face itself, so
// a face list may move faces with realloc.
class pFace {
public:
  pMaterial* material;

  pFace() : material(nullptr) { SetMark(0); }
  // Inline: readers build one per triangle.
  pFace(pMaterial* m, long a, long b, long c) : material(m)
  {
    fInline[0] = int32(a);
    fInline[1] = int32(b);
    fInline[2] = int32(c);
    SetMark(3);
  }
  pFace(pMaterial* m, long a, long b, long c, long d) : material(m)
  {
    if (IsMark(int32(d))) {
      int32 corners[4] = {int32(a), int32(b), int32(c), int32(d)};
      SetMark(0);
      SetTo(m, 4, corners);
      return;
    }
    fInline[0] = int32(a);
    fInline[1] = int32(b);
    fInline[2] = int32(c);
    fInline[3] = int32(d);
  }
  // A polygon of n corners; the indices are copied.
  pFace(pMaterial* m, long n, const int32* indices) : material(m)
  {
    SetMark(0);
    if (n < 0 || n > kInline || (n == kInline && IsMark(indices[3]))) {
      SetTo(m, n, indices);
      return;
    }
    for (int32 i = 0; i < n; i++)
      fInline[i] = indices[i];
    if (n < kInline)
      SetMark(int32(n));
  }
  pFace(const pFace& f);
  pFace(pFace&& f) noexcept : material(f.material)
  {
    for (int32 i = 0; i < kInline; i++)
      fInline[i] = f.fInline[i];
    f.SetMark(0);
  }
  pFace& operator=(const pFace& f);
  pFace& operator=(pFace&& f) noexcept;
  ~pFace() { Free(); }

  void SetTo(pMaterial* m, long a, long b, long c);
  void SetTo(pMaterial* m, long a, long b, long c, long d);
  void SetTo(pMaterial* m, long n, const int32* indices);
  void SetTo(const pFace& f);

  int32 CountVertices() const
  {
    int32 last = fInline[kInline - 1];
    if (!IsMark(last))
      return kInline;
    return last == kHeapMark ? fHeap.count : last - kMark;
  }
  // The i-th vertex index; i is not checked.
  int32 operator[](long i) const { return Indices()[i]; }
  // The indices as one run, for drawing.
  const int32* Indices() const { return OnHeap() ? fHeap.indices : fInline; }

  bool IsTriangle() const { return fInline[kInline - 1] == kMark + 3; }
  bool IsQuad() const { return CountVertices() == 4; }
  pSpectra GetSpectra() const;
  pColor GetColor() const;
  // Turns the face over.
  void Reverse();
  // Whether any face anywhere keeps its indices on the heap.
  static bool AnyOnHeap();

private:
  static constexpr int32 kInline = 4;
  // kMark + n: n corners (0 to 3) held inside; kHeapMark: on the heap.
  static constexpr int32 kMark = INT32_MIN;
  static constexpr int32 kHeapMark = kMark + kInline;

  static bool IsMark(int32 v) { return v <= kHeapMark; }
  bool OnHeap() const { return fInline[kInline - 1] == kHeapMark; }
  void SetMark(int32 n) { fInline[kInline - 1] = kMark + n; }
  void Free()
  {
    if (OnHeap())
      FreeHeap();
  }
  void FreeHeap();

  struct Heap {
    int32* indices;
    int32 count;
    int32 mark;
  };
  union {
    int32 fInline[kInline];
    Heap fHeap;
  };
};

static_assert(sizeof(pFace) == 24, "a face is a pointer and four indices");
