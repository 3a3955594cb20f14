#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/dxf/DxfColorTable.h"
#include "lib/sorvane/SorvaneVertexIndex.h"

#include <string>
#include <unordered_map>
#include <vector>

class LexerDxf;

// Reads an ASCII DXF drawing: one object per layer, 3DFACEs and polygon
// meshes as its faces, LINEs as its segments and POINTs as its dots, one
// material per AutoCAD colour used.
class ParserDxf : public ReaderParser<QEVtextParser> {
public:
  explicit ParserDxf(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  typedef void (ParserDxf::*Reader)();
  struct ReaderEntry {
    int32 token;
    Reader read;
  };
  static const ReaderEntry kSections[];
  static const ReaderEntry kTables[];
  static const ReaderEntry kEntities[];

  // Groups. The next group is the parser's look-ahead token with the code
  // the lexer read beside it.
  LexerDxf* Lexer() const;
  long GroupCode();
  bool IsGroup(long code);
  bool IsGroup(long code, int32 token);
  void Match(long code);
  void Match(long code, int32 token);
  void MatchGroup(long code, long& value);
  void MatchGroup(long code, float& value);
  void MatchNumber(long code, float& value);
  void MatchString(long code, std::string& value);
  void MatchName(long code, std::string& value);
  void MatchPoint(long code, pPoint3& p);
  void ParseTo(long code, int32 token);
  void SkipGroup();
  void SkipComments();
  void MatchCode(const char* where, long code);
  void MatchToken(const char* where, int32 token);
  bool IsText();

  // Sections and tables.
  void ReadSection();
  void ReadHeader();
  void ReadTables();
  void ReadEntities();
  void ReadTable();
  void ReadAppIdTable();
  void ReadLayerTable();
  void ReadLayerEntry();
  void ReadViewTable();

  // Entities.
  void ReadEntity();
  void ReadLine();
  void ReadPoint();
  void Read3dFace();
  void ReadPolyline();
  void ReadVertex(long polylineFlags, long polylineLayer, std::vector<long>& mesh);

  // The scene: every object is a layer.
  void StartScene();
  long LayerObject(const std::string& name);
  long AddLayer(const std::string& name, uint8 color);
  void AddFace(long layer, pMaterial* material, const pPoint3* corners, int count);
  void AddMesh(long layer, pMaterial* material, const std::vector<long>& mesh, long m, long n,
               long flags);
  void AddLine(long layer, const pPoint3& p1, const pPoint3& p2);
  void AddDot(long layer, const pPoint3& p);
  long LinePoint(pObject* object, const pPoint3& p);
  pMaterial* MaterialForColor(uint8 color);

  const DxfColorTable fColors;
  std::vector<uint8> fLayerColors;  // one per scene object
  std::unordered_map<std::string, long> fLayers;
  SorvaneVertexIndexes fLinePoints;
  long fColorMaterials[256];
  long fGroupCode = 0;
};
