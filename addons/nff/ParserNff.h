#pragma once

#include "addons/contract/ReaderFrame.h"

#include <vector>

struct QEVparallelSettings;
struct QEVtextRange;

// Reads a Neutral File Format 3.1 scene: one mesh object for every polygon
// and patch, one object per cone, sphere and torus, one material per fill
// command after the default one, one positional light per light command.
class ParserNff : public ReaderParser<QEVtextParser> {
public:
  explicit ParserNff(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  typedef void (ParserNff::*Command)();
  struct CommandEntry {
    int32 token;
    int32 numbers;
    Command read;
  };
  static const CommandEntry kCommands[];

  struct ConvertedRange;

  void ReadCommand();
  // Large inputs: ranges of lines converted on several threads, each
  // statement then read in file order from them, or by the lexer where a
  // range could not convert it.
  void ReadInParallel(const QEVparallelSettings& settings);
  void ReadConverted(const ConvertedRange& range, const QEVtextRange& text, int32 line);
  static const CommandEntry* Find(int32 token);
  void ReadViewpoint();
  void ReadBackground();
  void ReadLight();
  void ReadFill();
  void ReadCone();
  void ReadSphere();
  void ReadPolygon();
  void ReadPatch();
  void ReadTorus();
  void ReadFace(bool skipNormals);
  // What each command makes of its numbers.
  void Background(const float* v);
  void Light(const float* v, bool colored);
  void Fill(const float* v);
  void Cone(const float* v);
  void Sphere(const float* v);
  void Torus(const float* v);
  void AddFace(int32 line, const pPoint3* corners, long count);
  void ReportUnknown();

  pPoint3 ReadPoint();
  pSpectra ReadColor();
  float ReadFloat();
  long ReadVertexCount();
  int32 Line() { return GetLexer()->GetLineNumber(); }
  // Starts a trace line about what was read at the given line.
  QEVtextBufferedOutput& TraceLine(int32 line);

  pMaterial* fMaterial = nullptr;
  pObject* fMesh = nullptr;
  bool fViewpointRead = false;
  std::vector<pPoint3> fCorners;
  // The parallel read: whether the lexer holds the statement being read,
  // else where the last statement read from a range ends.
  bool fLexing = true;
  QEVtextMark fAfter{0, 1};
  // Subdivisions of the meshes the primitives are turned into.
  long fConeSides = 16;
  long fSphereSubdivisions = 12;
  long fTorusSubdivisions = 16;
};
