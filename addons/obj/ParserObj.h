#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/obj/MtlLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class LexerObj;
class ObjStatement;
struct QEVparallelSettings;

// Empties a container and gives its memory back ("c = {}" keeps it).
template <class Container>
void ReleaseAll(Container& c)
{
  Container().swap(c);
}

// Reads a Wavefront OBJ file and the material libraries it names beside it:
// one object per "o" or "g" name. The objects are built once the whole file
// is read, so faces may name vertices given after them; corners that agree
// in position, texture coordinate, normal and smoothing group share a
// vertex, and faces of smoothing group 0 ("s off") have corners of their own,
// lit flat by the normals the scene computes.
class ParserObj : public ReaderParser<QEVtextParser> {
public:
  explicit ParserObj(int32 bufferSize);
  ~ParserObj() override;

protected:
  // Also drops the lists read, so a load that ran out of memory gives it
  // back before its message is made.
  int32 _Reset() override;
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  // A face's corner count; the high bit marks a face found bad once the
  // whole file was read.
  static constexpr uint32 kDropped = 0x80000000u;
  // The smoothing of faces before any "s" statement, and of "s off".
  static constexpr int32 kSmooth = 0;
  static constexpr int32 kFlat = -1;

  // Where a material or smoothing group starts to hold.
  struct Run {
    uint32 face;
    pMaterial* material;  // null: the default material
    int32 smoothing;
  };
  // The vertices of an "l" or "p" statement.
  struct Polyline {
    uint32 first, count;
    int32 line;
    bool points;
  };
  // What one "o" or "g" name gathers until the objects are built. Vertex
  // numbers are 0-based places in the file's lists.
  struct Group {
    std::string name;
    std::vector<int32> positions;  // one per corner
    std::vector<int32> texCoords;  // empty, or one per corner (-1: none)
    std::vector<int32> normals;    // likewise
    std::vector<uint32> faces;     // corner counts
    int32 kept = 0;                // faces not dropped
    std::vector<Run> runs;
    std::vector<int32> polylineVertices;
    std::vector<Polyline> polylines;
  };
  // A face naming a vertex not yet read, checked at the end.
  struct Forward {
    Group* group;
    uint32 face;
    size_t corner;
    int32 line;
  };
  // A corner's vertex beyond the first of its position.
  struct JoinKey {
    int32 position, texCoord, normal, smoothing;
    bool operator==(const JoinKey& o) const
    {
      return position == o.position && texCoord == o.texCoord && normal == o.normal
             && smoothing == o.smoothing;
    }
  };
  struct JoinKeyHash {
    size_t operator()(const JoinKey& k) const
    {
      uint64 h = uint64(uint32(k.position)) * 0x9E3779B97F4A7C15ull;
      h ^= (uint64(uint32(k.texCoord)) << 32 | uint32(k.normal)) * 0xC2B2AE3D27D4EB4Full;
      h ^= uint64(uint32(k.smoothing)) * 0x165667B19E3779F9ull;
      return size_t(h ^ (h >> 29));
    }
  };
  // The first vertex made of a position in the object being built.
  struct JoinSlot {
    uint32 stamp;
    int32 texCoord, normal, smoothing;
    int32 vertex;
  };
  struct Skipped {
    int32 count;
    int32 line;
  };

  LexerObj* Lexer() const;
  int32 Line() const;
  QEVtextBufferedOutput& TraceLine(int32 line);
  [[noreturn]] void Refuse(const char* keyword, const char* expected, ObjStatement& statement);

  // The format check, on the file's head.
  static bool LooksLikeObj(const std::string& head);
  static bool CheckStatement(ObjStatement& statement, bool& decisive);

  // The corners of a face converted apart: v, vt, vn each.
  struct ConvertedCorners {
    const int64* at;
    const int64* end;
    bool operator()(int64& v, int64& vt, int64& vn)
    {
      if (at == end)
        return false;
      v = at[0];
      vt = at[1];
      vn = at[2];
      at += 3;
      return true;
    }
  };
  struct ConvertedRange;

  void Clear();
  // The statement the lexer holds.
  void ReadLexedStatement();
  void ReadStatement(ObjStatement& statement);
  // Windows of the input converted on several threads, then read in order.
  void ReadInParallel(const QEVparallelSettings& settings);
  void ReadConverted(const ConvertedRange& range, uint64 base, int32 lines, QEVtextMark& previous);
  void ReadVertex(ObjStatement& statement);
  void StoreVertex(const float* v, int32 count);
  void ReadTexCoord(ObjStatement& statement);
  void ReadNormal(ObjStatement& statement);
  void ReadFace(ObjStatement& statement);
  // next(v, vt, vn) gives each corner in turn, false after the last.
  template <class NextCorner>
  void ReadFaceFrom(NextCorner next);
  void ReadPolyline(ObjStatement& statement, bool points);
  void ReadGroupName(ObjStatement& statement, const char* keyword);
  void ReadSmoothing(ObjStatement& statement);
  void ReadUseMaterial(ObjStatement& statement);
  void ReadMaterialLibraries(ObjStatement& statement);
  void ReadLibrary(const std::string& name);
  void PassOver(std::string_view keyword, bool known);
  std::string TakeName(ObjStatement& statement, const char* keyword);
  Group& CurrentGroup();
  // The 0-based place a corner's number names in a list of count items
  // (negative numbers count back from its end); false when it names none.
  bool Resolve(int64 number, int32 count, const char* what, int32& place);

  // Byte counts for the load's budget while reading and before building.
  uint64 HeldBytes() const;
  void ChargeRead(uint64 position);
  void ChargeBuild();
  [[noreturn]] void OverBudget();

  void CheckForwardFaces();
  void TraceSkipped();
  void BuildObjects();
  void BuildGroup(Group& group);
  // A group's faces and the vertices of their corners, in face order; a
  // large group's corners joined on threads, a share of the positions each.
  void BuildFaces(Group& group, pObject* object);
  void BuildFacesOnThreads(Group& group, pObject* object);
  pMaterial* FaceMaterial(pMaterial* material, const int32* positions, uint32 count);
  static constexpr size_t kThreadedCorners = size_t(1) << 13;
  void BuildPolylines(Group& group, pObject* object);
  int32 Join(int32 position, int32 texCoord, int32 normal, int32 smoothing);
  int32 AddVertex(int32 position, int32 texCoord);
  pMaterial* DefaultMaterial();
  // The material of a face whose corners all carry a colour, or null.
  pMaterial* ColorMaterial(const int32* positions, uint32 count);

  // The file's lists.
  pPointsArray fPositions;
  pPointsArray fTexCoords;  // u, v, w
  pPointsArray fNormals;
  // Empty until a vertex brings a colour; then one per position, a
  // negative red where none was given.
  std::vector<pSpectra> fColors;

  std::vector<std::unique_ptr<Group>> fGroups;
  std::unordered_map<std::string, Group*> fGroupsByName;
  std::string fGroupName;
  Group* fGroup = nullptr;
  pMaterial* fMaterial = nullptr;
  int32 fSmoothing = kSmooth;
  std::vector<Forward> fForward;
  std::map<std::string, Skipped> fSkipped;
  Skipped fShortFaces{0, 0};
  // Numbers with other characters after them in their word.
  struct {
    int32 count = 0;
    int32 line = 0;
    std::string word;
  } fLoose;
  uint64 fNextCharge = 0;
  // The line of the statement being read.
  int32 fLine = 0;

  MtlLibrary fLibrary;
  std::unordered_set<std::string> fLibrariesRead;
  // Materials by "usemtl" name; null for a name no library defines.
  std::unordered_map<std::string, pMaterial*> fMaterials;
  std::unordered_map<uint32, pMaterial*> fColorMaterials;
  pMaterial* fDefault = nullptr;

  // The building of one object: each position's place among the unique
  // ones (empty: all unique), likewise for texture coordinates and normals.
  std::vector<int32> fSamePosition, fSameTexCoord, fSameNormal;
  std::vector<JoinSlot> fSlots;
  std::unordered_map<JoinKey, int32, JoinKeyHash> fExtraVertices;
  uint32 fStamp = 0;
  int32 fBuildThreads = 1;
  std::vector<int32> fVertexPositions, fVertexTexCoords;
  std::vector<int32> fCorners;
};
