#pragma once

#include "addons/3d2/Cad3dFormat.h"
#include "addons/contract/ReaderFrame.h"

#include <string>

// Reads a CAD-3D 2.0 scene: 16 palette materials, up to three positional
// lights, and the objects of the file.
class Parser3d2 : public ReaderParser<QEVbinParser> {
public:
  explicit Parser3d2(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;
  int32 _Terminate() override { return 0; }

private:
  bool ReadHeader();
  void ReadHeaderFields();
  void SetupScene();
  void ReadObject(uint16 index);
  void ReadObjectVertices(pObject* object);
  void ReadObjectFaces(pObject* object);
  void RequireBytes(int64 bytes, const std::string& what) const;
  ReaderFrameValues Frame() const;
  // Runs one step of the parse under the parser's lock; a refused lock
  // means the parse was aborted.
  template <class Step>
  void Locked(Step&& step);

  // The header, field by field.
  uint16 fMagic = 0;
  uint16 fObjectCount = 0;
  uint16 fLightSwitch[cad3d::kLights] = {};
  uint16 fLightBrightness[cad3d::kLights] = {};
  uint16 fUnused = 0;
  int16 fLightCoordinates[cad3d::kLightCoordinates] = {};
  uint16 fPalette[cad3d::kPaletteWords] = {};
  uint16 fUnusedWords[cad3d::kPaletteWords] = {};
  uint16 fUnusedTail[cad3d::kTailWords] = {};
};
