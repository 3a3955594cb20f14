#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/goff/GoffFormat.h"

#include <unordered_map>
#include <vector>

class LexerGoff;

// Reads a Geomview Object File Format file, [ST][C][N][4][n]OFF, as text or
// in its binary form: one object with the file's vertices as they are
// numbered, their normals and texture coordinates when the file gives them,
// its polygons as faces, its one-vertex faces as dots and its two-vertex
// faces as lines, as Geomview draws them. Faces of one colour share one
// material; faces without one take the mean of their vertices' colours, or
// the default material. A file named *.off may leave the keyword out.
class ParserGoff : public ReaderParser<QEVtextParser> {
public:
  explicit ParserGoff(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  // A colour as the file gives it: 0 numbers (none), 1 (a colour-map
  // index), 3 or 4 (r g b [a], 0 to 1, or 0 to 255 when all are whole
  // numbers and one passes 1).
  struct Color {
    float numbers[goff::kMostColorNumbers];
    int32 count = 0;
  };
  // Faces dropped for one reason: how many, and where the first was.
  struct Dropped {
    int64 count = 0;
    int64 face = 0;
    int64 place = 0;
  };

  // ParserGoff.cpp: the keyword, the header, the object.
  bool ReadKeyword();
  bool NamedOff() const;
  void ReadHeader();
  void CheckCounts(long vertices, long faces);
  void MakeObject();
  void TraceHeader();
  void TraceDropped(const Dropped& dropped, const char* why);
  // A vertex from its numbers in file order, with colorNumbers of them for
  // its colour.
  void AddVertex(const float* numbers, int32 colorNumbers);
  // A face of the corners in fCorners, checked against the vertices.
  void AddFace(int64 face, const Color& color);
  void Drop(Dropped& dropped, int64 face);
  void AddDot(int32 vertex);
  void AddLine(int32 first, int32 second);
  int32 LinePointOf(int32 vertex);

  // ParserGoffText.cpp
  void ReadTextHeaderRest();
  void ReadTextVertices();
  int32 ReadTextVertexColor(float* rest);
  void ReadTextFaces();
  int32 ReadTextCornerCount();
  void ReadTextCorners(int32 count);
  // Corners read as floats into fCorners, from the at-th on.
  void StoreCorners(const float* values, int32 count, int32 at = 0);
  [[noreturn]] static void NotAnIndex(float value);
  void ReadTextFaceColor(Color& color);

  // ParserGoffBinary.cpp
  void ReadBinaryHeaderRest();
  void ReadBinaryVertices();
  void ReadBinaryFaces();
  void ReadWords(uint32* words, int32 count, const char* what);
  int32 ReadWord(const char* what);
  void CheckBinaryRead();

  // ParserGoffColors.cpp
  pMaterial* MaterialOf(const Color& color);
  pMaterial* MaterialOfVertices();
  pMaterial* MaterialOfKey(uint32 key);
  pMaterial* ColorMaterial(uint32 key);
  pMaterial* ColorMapMaterial(long index);
  // r g b a, 8 bits each, of a colour of three or four numbers.
  static uint32 PackColor(const Color& color);

  LexerGoff* fLexer;
  goff::Keyword fKeyword;
  // The file starts with its counts (and is named *.off).
  bool fNoKeyword = false;
  bool fBinary = false;
  long fVertexCount = 0;
  long fFaceCount = 0;
  pObject* fObject = nullptr;
  pMaterial* fDefault = nullptr;
  std::vector<int32> fCorners;
  // C: each vertex's colour, 8 bits a channel.
  std::vector<uint32> fVertexColors;
  // 4: the object's vertex of each vertex of the file, -1 for those whose
  // w is 0: they lie at infinity, and faces using them go.
  std::vector<int32> fKept;
  // The line point of each vertex a dot or a line uses, -1 for none yet.
  std::vector<int32> fLinePoints;
  std::unordered_map<uint32, pMaterial*> fColors;
  uint32 fLastKeys[2] = {0, 0};
  pMaterial* fLastMaterials[2] = {nullptr, nullptr};
  std::unordered_map<long, pMaterial*> fColorMap;
  Dropped fOutside, fInfinity, fEmpty;
  // Faces the header counts that the file ends before.
  long fMissingFaces = 0;
  // The line (text) or byte offset (binary) where the current face starts.
  int64 fFacePlace = 0;
  // The binary form: where its next progress check falls.
  uint64 fNextCheck = 0;
};
