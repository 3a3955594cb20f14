#include "lib/sorvane/pFace.h"

#include "lib/sorvane/SorvaneBlock.h"
#include "lib/sorvane/pMaterial.h"

#include <algorithm>
#include <cstdlib>

pFace::pFace() : material(nullptr), fCount(0), fIndices(nullptr) {}

pFace::pFace(pMaterial* m, long a, long b, long c) : pFace() { SetTo(m, a, b, c); }

pFace::pFace(pMaterial* m, long a, long b, long c, long d) : pFace() { SetTo(m, a, b, c, d); }

pFace::pFace(pMaterial* m, long n, const int32* indices) : pFace() { SetTo(m, n, indices); }

pFace::pFace(const pFace& f) : pFace() { SetTo(f); }

pFace& pFace::operator=(const pFace& f)
{
  SetTo(f);
  return *this;
}

pFace::~pFace() { std::free(fIndices); }

void pFace::SetTo(pMaterial* m, long a, long b, long c)
{
  int32 corners[] = {int32(a), int32(b), int32(c)};
  SetTo(m, 3, corners);
}

void pFace::SetTo(pMaterial* m, long a, long b, long c, long d)
{
  int32 corners[] = {int32(a), int32(b), int32(c), int32(d)};
  SetTo(m, 4, corners);
}

void pFace::SetTo(pMaterial* m, long n, const int32* indices)
{
  // Copy before freeing: the indices may be this face's own.
  int32 count = SorvaneBlock::Slots(n);
  int32* copy = nullptr;
  if (count > 0) {
    copy = static_cast<int32*>(SorvaneBlock::Allocate(count, sizeof(int32)));
    std::copy(indices, indices + count, copy);
  }
  std::free(fIndices);
  material = m;
  fCount = count;
  fIndices = copy;
}

void pFace::SetTo(const pFace& f) { SetTo(f.material, f.fCount, f.fIndices); }

pSpectra pFace::GetSpectra() const { return material->diffuse; }

pColor pFace::GetColor() const { return pColor(GetSpectra()); }

void pFace::Reverse() { std::reverse(fIndices, fIndices + fCount); }
