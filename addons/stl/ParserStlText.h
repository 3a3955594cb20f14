#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/stl/StlFacet.h"

#include <string>
#include <vector>

// Reads an ASCII file into the binary parser's scene, which it shares with
// that parser's outputs: one object per solid, named after it, every face
// with the material it is given. It never resets or deletes the scene.
class ParserStlText : public TracingParser<QEVtextParser>, public SorvaneParser {
public:
  ParserStlText(int32 bufferSize, QEVparser* parent);
  ~ParserStlText() override;

  // The scene and the material of the next parse.
  void Share(pScene* shared, pMaterial* material);

protected:
  int32 _Reset() override { return QEV_OK; }
  // The parent checked the form.
  int32 _CheckInput() override { return QEV_OK; }
  int32 _Parse() override;

private:
  void ReadSolid();
  void ReadFacet(pObject*& object, const std::string& name);
  void SkipBlanks(QEVtextLexer& lexer);
  bool TakeWord(const char* word);
  void Expect(const char* word, int32 token);
  bool TakeNumber(float& value);
  void ReadCorner();
  float ReadNumber();
  float ReadNormalComponent();
  std::string ReadName();
  pObject* NewSolidObject(const std::string& name);

  pMaterial* fMaterial = nullptr;
  StlFacetCounts fSolidCounts;
  std::vector<pPoint3> fCorners;
};
