#include "lib/sorvane/pFace.h"

#include "lib/sorvane/SorvaneBlock.h"
#include "lib/sorvane/pMaterial.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

pFace::pFace(const pFace& f) : pFace()
{
  SetTo(f);
}

pFace& pFace::operator=(const pFace& f)
{
  SetTo(f);
  return *this;
}

pFace& pFace::operator=(pFace&& f) noexcept
{
  if (this != &f) {
    Free();
    material = f.material;
    std::copy(f.fInline, f.fInline + kInline, fInline);
    f.SetMark(0);
  }
  return *this;
}

// Faces with indices on the heap, in every list and thread: while there is
// none, a face list tears down without visiting its faces.
static std::atomic<int64> sHeapFaces{0};

bool pFace::AnyOnHeap()
{
  return sHeapFaces.load(std::memory_order_relaxed) != 0;
}

void pFace::FreeHeap()
{
  std::free(fHeap.indices);
  sHeapFaces.fetch_sub(1, std::memory_order_relaxed);
}

void pFace::SetTo(pMaterial* m, long a, long b, long c)
{
  *this = pFace(m, a, b, c);
}

void pFace::SetTo(pMaterial* m, long a, long b, long c, long d)
{
  *this = pFace(m, a, b, c, d);
}

void pFace::SetTo(pMaterial* m, long n, const int32* indices)
{
  // Copy before freeing: the indices may be this face's own.
  int32 count = SorvaneBlock::Slots(n);
  if (count < kInline || (count == kInline && !IsMark(indices[kInline - 1]))) {
    int32 held[kInline];
    std::copy(indices, indices + count, held);
    Free();
    material = m;
    std::copy(held, held + count, fInline);
    if (count < kInline)
      SetMark(count);
    return;
  }
  int32* heap = static_cast<int32*>(SorvaneBlock::Allocate(count, sizeof(int32)));
  sHeapFaces.fetch_add(1, std::memory_order_relaxed);
  std::copy(indices, indices + count, heap);
  Free();
  material = m;
  fHeap.indices = heap;
  fHeap.count = count;
  fHeap.mark = kHeapMark;
}

void pFace::SetTo(const pFace& f)
{
  SetTo(f.material, f.CountVertices(), f.Indices());
}

// Needs a material: a default-constructed face has none.
pSpectra pFace::GetSpectra() const
{
  return material->diffuse;
}

pColor pFace::GetColor() const
{
  return pColor(GetSpectra());
}

void pFace::Reverse()
{
  int32 n = CountVertices();
  if (OnHeap()) {
    std::reverse(fHeap.indices, fHeap.indices + n);
    return;
  }
  // A quadrilateral's first index may be one of the marks, which its last
  // slot cannot hold: turned over, it goes to the heap.
  if (n == kInline && IsMark(fInline[0])) {
    int32 corners[kInline] = {fInline[3], fInline[2], fInline[1], fInline[0]};
    SetTo(material, kInline, corners);
    return;
  }
  std::reverse(fInline, fInline + n);
}
