#pragma once

#include "addons/contract/ReaderFrame.h"

#include <vector>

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

  void ReadCommand();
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
  // Subdivisions of the meshes the primitives are turned into.
  long fConeSides = 16;
  long fSphereSubdivisions = 12;
  long fTorusSubdivisions = 16;
};
