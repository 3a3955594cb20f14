#pragma once

#include "addons/off/AoffSubParser.h"

#include <optional>
#include <vector>

// Reads a geometry file: "V F E", V vertices of three numbers, then F faces
// of a corner count and that many vertex numbers counted from 1. It makes
// one object named after the file, every face on "default material".
class ParserGeom : public AoffSubParser {
public:
  ParserGeom(int32 bufferSize, QEVparser* parent, pScene* shared);

protected:
  int32 _Parse() override;

private:
  void ReadVertices(pObject* object, long count);
  void ReadFaces(pObject* object, pMaterial* material, long count, long vertices);
  bool KeepFace(long face, long corners, std::optional<long> outside, long vertices);

  std::vector<int32> fIndices;
};
