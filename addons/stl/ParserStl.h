#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/stl/StlFacet.h"
#include "addons/stl/StlForm.h"

#include <memory>
#include <vector>

class ParserStlText;
class StlColors;

// Reads an STL file, binary or ASCII. Equal corners are joined into shared
// vertices; facets with no area are dropped; a binary file's attribute
// colours give one material per colour. ASCII files are read by a text
// parser of their own into this parser's scene.
class ParserStl : public ReaderParser<QEVbinParser> {
public:
  explicit ParserStl(int32 bufferSize);
  ~ParserStl() override;

  // The text parser, when it runs, ends too.
  void Abort() override;

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  StlForm ReadForm();
  void ReadBinary();
  void ReadFacets(uint32 count, const StlColors& colors);
  pObject* NewFacetsObject(uint32 count);
  void TraceHeader(const unsigned char* header, uint32 count, const StlColors& colors);
  void TraceColors(const StlColors& colors);
  int32 ReadAscii();
  pMaterial* DefaultMaterial(const StlColors* colors);
  pMaterial* ColorMaterial(const StlColors& colors, int32 key);

  std::unique_ptr<ParserStlText> fText;
  pMaterial* fDefault = nullptr;
  // Materials by 15-bit colour, made as colours turn up.
  std::vector<pMaterial*> fColorMaterials;
  int32 fColorsUsed = 0;
  StlFacetCounts fCounts;
  // The block being read, and its kept facets: three corners, their
  // vertex indices and a material each. Freed after the read.
  std::vector<unsigned char> fBlock;
  std::vector<pPoint3> fCorners;
  std::vector<int32> fIndices;
  std::vector<pMaterial*> fMaterials;
};
