#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/ply/PlyHeader.h"

#include <string>
#include <unordered_map>
#include <vector>

class PlyInput;

// Reads a Polygon File Format model, text or binary in either byte order:
// one object of the file's vertices (with their normals and texture
// coordinates) and faces, or of dots when the file has no faces. Faces take
// one material per colour: their own, else their first corner's, else the
// default material.
class ParserPly : public ReaderParser<QEVbinParser> {
public:
  explicit ParserPly(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;
  int32 _Terminate() override { return 0; }

private:
  // One property as the walk over an element's records reads it.
  struct Step {
    ply::Scalar type;
    ply::Scalar countType;
    bool list;
    ply::Role role;
  };

  // A property of a binary record of one size, at its offset.
  struct Field {
    uint32 offset;
    ply::Scalar type;
    ply::Role role;
  };

  void ReadHeader();
  [[noreturn]] void FailAt(uint64 offset, int32 code, const std::string& text);
  void FindElements();
  void CheckCounts();
  void SetupObject();
  void ReadBody(PlyInput& in);
  template <class Body>
  void ReadElements(Body& body);
  template <class Body>
  void ReadVertices(Body& body, const ply::Element& e);
  template <class Body>
  void ReadFaces(Body& body, const ply::Element& e);
  template <class Body>
  void ReadIndexLists(Body& body, const ply::Element& e, pMaterial* m);
  template <class Body>
  int32 ReadCorners(Body& body, const Step& step);
  template <class Body>
  void ReadCornerTexture(Body& body, const Step& step);
  void KeepCornerTexture(int32 corners);
  void SplitCorners();
  template <class Body>
  void SkipElement(Body& body, const ply::Element& e);
  template <class Body>
  void SkipList(Body& body, const Step& step);
  static std::vector<Step> Plan(const ply::Element& e);
  static std::vector<Field> Fields(const ply::Element& e);
  void ColourFaces();
  void MakeDots();
  pMaterial* DefaultMaterial();
  pMaterial* MaterialFor(uint32 rgba);

  ply::Header fHeader;
  const ply::Element* fVertices = nullptr;
  const ply::Element* fFaces = nullptr;
  pObject* fObject = nullptr;
  bool fPointCloud = false;
  // Packed 8-bit RGBA, one per vertex, while faces may still need them.
  std::vector<uint32> fVertexColors;
  std::unordered_map<uint32, pMaterial*> fColorMaterials;
  pMaterial* fDefault = nullptr;
  std::vector<int32> fCorners;
  // Texture coordinates given per face corner: the face's list, and every
  // corner's in face order until they are made into vertices.
  std::vector<float> fFaceTexture;
  struct CornerTexture {
    float s, t;
  };
  std::vector<CornerTexture> fCornerTexture;
  uint64 fDropped = 0;
  // The record being read, for messages.
  uint64 fRecord = 0;
};
