#pragma once

#include "lib/sorvane/SorvaneArray.h"
#include "lib/sorvane/SorvanePtrArray.h"
#include "lib/sorvane/pBox.h"
#include "lib/sorvane/pFacesArray.h"
#include "lib/sorvane/pMatrix4.h"
#include "lib/sorvane/pPointsArray.h"
#include "lib/sorvane/pSegment.h"
#include "lib/sorvane/pSphere.h"
#include "lib/sorvane/pTexPointsArray.h"
#include "lib/sorvane/pVectorsArray.h"

// One mesh of a scene: vertices with one normal each, faces indexing them,
// and for line drawings a separate point list indexed by dots and segments.
// Several objects may share one vertex and normal list; at most one of them
// owns it.
class pObject {
public:
  char* name;
  pBox box;
  pSphere sphere;
  // Identity at construction; ScaleBy scales its translation column.
  pMatrix4 transform;
  // The points dots and lines index; without storage at construction.
  pPointsArray linePoints;
  SorvaneArray<int32> dots;
  SorvaneArray<pSegment> lines;
  pPointsArray* vertices;
  pVectorsArray* normals;
  // The reader gave one normal per vertex (the file's own): the scene's
  // normal passes keep them, only normalising them.
  bool givenNormals = false;
  // Empty, or one texture coordinate per vertex (s, t; t up from the
  // image's bottom row, as OpenGL takes it).
  pTexPointsArray texPoints;
  SorvanePtrArray<pFace*> faces;

  // Owns an empty vertex list without storage: give it storage with
  // SetAlloc before adding vertices.
  explicit pObject(const char* name);
  pObject(const char* name, long vertexInitial, long vertexStep, long faceInitial, long faceStep);
  // Uses the given lists without owning them.
  pObject(const char* name, pPointsArray* vertices, pVectorsArray* normals);
  ~pObject();

  pObject(const pObject&) = delete;
  pObject& operator=(const pObject&) = delete;

  bool HasVertices() const;
  // Vertices, or line points for dots and lines.
  bool HasGeometry() const;
  bool OwnVertices() const { return fOwnVertices; }
  int32 CountVertices() const;
  int32 CountFaces() const { return faces.CountItems(); }

  // Vertex normals, in three passes over all objects of a scene so that
  // objects sharing a vertex list are smoothed across each other: the owner
  // clears, every user accumulates its face normals, the owner normalises.
  void ClearNormals();
  // givenNormals, with one normal for each vertex.
  bool KeepsNormals() const;
  void SetNormals() { SetNormals(false); }
  // The same walk over the faces, also adding each face to its material's
  // face count when countMaterials is set (the scene's Preprocess needs
  // both).
  void SetNormals(bool countMaterials);
  void NormNormals();
  // Adds each face to its material's face count.
  void CountMaterials();

  void SetBounds();
  void MoveBy(const pVector3& v);
  // About the origin.
  void ScaleBy(float f);
  void Transform(const pMatrix4& m);

private:
  bool fOwnVertices;
};
