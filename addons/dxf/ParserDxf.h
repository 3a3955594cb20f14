#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/dxf/DxfColorTable.h"
#include "addons/dxf/DxfEntity.h"
#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfShape.h"
#include "addons/dxf/LexerDxf.h"
#include "lib/sorvane/SorvaneVertexIndex.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Reads an ASCII DXF drawing: one object per layer; faces from 3DFACEs,
// SOLIDs, TRACEs and polyline meshes, segments from lines, polylines and
// curves, dots from POINTs; blocks placed by INSERTs; one material per
// colour used.
struct QEVparallelSettings;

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
  typedef void (ParserDxf::*Builder)(const DxfEntity&);
  struct BuilderEntry {
    int32 token;
    Builder build;
  };
  static const ReaderEntry kSections[];
  static const ReaderEntry kTables[];
  static const BuilderEntry kEntities[];

  // Groups. The next group is the parser's look-ahead token with the code
  // the lexer read beside it. Inline: they run for every group.
  LexerDxf* Lexer() const { return static_cast<LexerDxf*>(GetLexer()); }
  long GroupCode()
  {
    GetToken();
    fGroupCode = Lexer()->GetGroupCode();
    return fGroupCode;
  }
  bool IsGroup(long code) { return GroupCode() == code; }
  bool IsGroup(long code, int32 token);
  void Match(long code);
  void Match(long code, int32 token);
  void MatchGroup(long code, long& value);
  void MatchNumber(long code, float& value);
  void MatchNumber(long code, double& value);
  // The current group's value, whatever its code.
  void TakeInteger(long& value);
  void TakeNumber(float& value);
  void TakeNumber(double& value)
  {
    MatchToken("ParserDxf::Match", DXF_NUMBER);
    value = Lexer()->GetFloatLiteral();
    QEVtextParser::Match(DXF_NUMBER);
  }
  void MatchString(long code, std::string& value);
  void MatchName(long code, std::string& value);
  long MatchLayer(long code);
  void ParseTo(long code, int32 token);
  void SkipGroup();
  void SkipComments();
  void SkipApplicationGroup();
  void MatchCode(const char* where, long code);
  void MatchToken(const char* where, int32 token)
  {
    if (GetToken() != token)
      GenerateMismatchToken(where, token, GetToken());
  }
  bool IsText();
  template <class Take>
  void ReadGroups(Take&& take);
  void ReadEntityGroups(DxfEntity& entity);
  bool TakeEntityGroup(DxfEntity& entity, long code);

  // Sections and tables.
  void ReadSection();
  void ReadHeader();
  void ReadTables();
  void ReadBlocks();
  void ReadEntities();
  // Large files: 3DFACEs converted on threads a range of lines each, built
  // in file order; the rest read by the lexer.
  struct ConvertedRange;
  void ReadEntitiesInParallel(const QEVparallelSettings& settings);
  void BuildConverted(const void* face, const unsigned char* text);
  void ReadTable();
  void ReadAppIdTable();
  void ReadLayerTable();
  void ReadLayerEntry();
  void ReadViewTable();
  void ReadBlock();

  // Entities.
  void ReadEntity();
  void BuildLine(const DxfEntity& e);
  void BuildPoint(const DxfEntity& e);
  void Build3dFace(const DxfEntity& e);
  void BuildSolid(const DxfEntity& e);
  void BuildPolyline(const DxfEntity& e);
  void BuildLwPolyline(const DxfEntity& e);
  void BuildCircle(const DxfEntity& e);
  void BuildArc(const DxfEntity& e);
  void BuildEllipse(const DxfEntity& e);
  void BuildInsert(const DxfEntity& e);
  void BuildDimension(const DxfEntity& e);
  void AddPlanarChain(const DxfEntity& e, const std::vector<DxfEntity::Vertex>& vertices, double z,
                      bool closed);
  void AddPolygonMesh(const DxfEntity& polyline, const std::vector<pPoint3>& points);
  void AddPolyfaceMesh(const DxfEntity& polyline, const std::vector<pPoint3>& points,
                       const std::vector<DxfShape::Face>& records, long unusable);
  DxfShape& Shape(DxfShape::Kind kind, const DxfEntity& e);
  void EmitInPlane(const DxfEntity& e);
  void AddCorners(const DxfEntity& e, const long (&order)[4]);
  long LayerOf(const DxfEntity& e) const;
  static DxfColor ColorOf(const DxfEntity& e);
  static DxfTransform OcsOf(const DxfEntity& e);

  // Blocks and their placement.
  void Emit();
  void AddInsert(DxfInsert&& insert);
  void PlaceInsert(const DxfInsert& insert, const DxfPlacement& outer, int depth);
  bool Spend(double cost);

  // The scene: every object is a layer.
  void StartScene();
  long LayerId(std::string_view name);
  long LayerObject(long layer);
  void AddLayer(const std::string& name, DxfColor color);
  void Place(const DxfShape& shape, const DxfPlacement& at);
  DxfColor Resolve(DxfColor color, long layer, const DxfPlacement& at) const;
  static bool IsOneFaceInOrder(const DxfShape& shape);
  long LinePoint(pObject* object, const pPoint3& p);
  pMaterial* MaterialFor(DxfColor color);
  pMaterial* MaterialForSpectra(const pSpectra& color, long& cached);

  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  struct Layer {
    std::string name;
    long object = -1;  // made when something is drawn on it or the table names it
    DxfColor color = DxfColor::Index(DXF_DEFAULT_COLOR);
  };

  const DxfColorTable fColors;
  std::vector<Layer> fLayers;
  std::unordered_map<std::string, long, StringHash, std::equal_to<>> fLayerIds;
  long fDefaultLayer = -1, fBlockLayer = -1, fLastLayer = -1;
  SorvaneVertexIndexes fLinePoints;
  long fColorMaterials[256];
  std::unordered_map<uint32, long> fTrueColorMaterials;
  std::unordered_map<std::string, DxfBlock> fBlocks;
  DxfBlock* fBlock = nullptr;  // the block being read, null in ENTITIES
  double fInsertBudget = 0;    // points and cells inserts may still place
  double fInsertLimit = 0;
  DxfEntity fEntity, fVertex;
  DxfShape fShape;
  std::vector<long> fIndexes;
  std::vector<pPoint3> fPlaced;
  long fGroupCode = 0;
};

// The groups of one entry, up to the next group of code 0. Application
// groups (102 "{NAME" ... 102 "}") are passed over whole; every other group
// goes to `take`, which reads it and returns true, or returns false to have
// it skipped.
template <class Take>
void ParserDxf::ReadGroups(Take&& take)
{
  while (!IsGroup(DXF_CODE_ENTITY)) {
    if (fGroupCode == DXF_CODE_APPLICATION)
      SkipApplicationGroup();
    else if (!take(fGroupCode))
      SkipGroup();
  }
}
