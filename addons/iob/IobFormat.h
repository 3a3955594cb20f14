#pragma once

#include "addons/iff/IffChunk.h"

// Imagine objects (TDDD): an IFF form of big-endian chunks. Objects are OBJ
// chunks holding object descriptions (DESC), each closed by a TOBJ, so that
// a description read before the TOBJ of the previous one is its child.
namespace iob {

const uint32 kForm = IffId("TDDD");

const uint32 kObject = IffId("OBJ ");
const uint32 kDescription = IffId("DESC");
const uint32 kObjectEnd = IffId("TOBJ");

const uint32 kName = IffId("NAME");
const uint32 kShape = IffId("SHAP");
const uint32 kShape2 = IffId("SHP2");
const uint32 kPosition = IffId("POSI");
const uint32 kAxis = IffId("AXIS");
const uint32 kPoints = IffId("PNTS");
const uint32 kEdges = IffId("EDGE");
const uint32 kFaces = IffId("FACE");
const uint32 kColor = IffId("COLR");
const uint32 kReflection = IffId("REFL");
const uint32 kTransparency = IffId("TRAN");
const uint32 kSpecular = IffId("SPC1");
const uint32 kFaceColors = IffId("CLST");
const uint32 kFaceReflections = IffId("RLST");
const uint32 kFaceTransparencies = IffId("TLST");
const uint32 kFog = IffId("FOGL");
const uint32 kProperties = IffId("PRP1");
const uint32 kIntensity = IffId("INT1");

// Sizes of the fixed chunks and of the records behind a 16-bit count.
const uint32 kNameSize = 18;
const uint32 kShapeSize = 4;
const uint32 kVectorSize = 12;
const uint32 kAxisSize = 36;
const uint32 kPropertiesSize = 8;
const int64 kCountSize = 2;
const int64 kPointSize = 12;
const int64 kEdgeSize = 4;
const int64 kFaceSize = 6;
const int64 kListColorSize = 3;

// 16.16 fixed point.
const float kFractionOne = 65536.0f;

// Values a material made for the per-face lists has not been given yet.
const float kMarker = -1.0f;

}  // namespace iob
