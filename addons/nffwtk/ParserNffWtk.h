#pragma once

#include "addons/contract/ReaderFrame.h"

#include <map>
#include <tuple>
#include <vector>

// Reads a WorldToolKit NFF 2.1 file: a header, then objects of a vertex list
// and coloured polygons. Each object becomes a scene object, each distinct
// polygon colour a material.
class ParserNffWtk : public ReaderParser<QEVtextParser> {
public:
  explicit ParserNffWtk(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  void ReadHeader();
  void ReadObject();
  void ReadVertices(pObject* object);
  void ReadPolygons(pObject* object);
  void ReadPolygon(pObject* object);
  void SkipColorIndex();
  pMaterial* MaterialFor(const pSpectra& color);
  static pSpectra ColorOf(const char* word);

  long ReadCount(const char* what, long recordBytes);
  float ReadFloat();
  int32 Line() { return GetLexer()->GetLineNumber(); }
  QEVtextBufferedOutput& TraceLine(int32 line);

  std::vector<int32> fIndices;
  // The material made for each colour; the reader makes every material, so
  // this answers what a search of the scene's materials by colour would.
  std::map<std::tuple<float, float, float>, pMaterial*> fColorMaterials;
};
