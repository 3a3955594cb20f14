// Texture coordinates given per face corner, made into vertices: a vertex
// for each distinct (vertex, texture coordinate) pair the faces use, so that
// corners that agree stay shared.
#include "addons/ply/ParserPly.h"

#include <vector>

void ParserPly::SplitCorners()
{
  pFacesArray& faces = fObject->faces;
  int32 vertices = fObject->vertices->CountItems();
  // The corners of each vertex, in face order: counted, then placed.
  std::vector<int32> first(size_t(vertices) + 1, 0);
  for (int32 f = 0; f < faces.CountItems(); f++)
    for (int32 k = 0; k < faces[f]->CountVertices(); k++)
      first[size_t((*faces[f])[k]) + 1]++;
  for (size_t v = 0; v < size_t(vertices); v++)
    first[v + 1] += first[v];
  std::vector<int32> place(first.begin(), first.end() - 1);
  std::vector<int32> byVertex(fCornerTexture.size());
  int32 corner = 0;
  for (int32 f = 0; f < faces.CountItems(); f++)
    for (int32 k = 0; k < faces[f]->CountVertices(); k++)
      byVertex[size_t(place[size_t((*faces[f])[k])]++)] = corner++;

  // New vertices in the order of the old ones; a vertex's corners mostly
  // share one or two coordinates, so they are looked for in a short run.
  std::vector<pPoint3> points;
  std::vector<pVector3> normals;
  std::vector<pTexPoint> texture;
  std::vector<int32> renumbered(fCornerTexture.size());
  const pPoint3* oldPoints = fObject->vertices->Items();
  const pVector3* oldNormals = fObject->givenNormals ? fObject->normals->Items() : nullptr;
  for (int32 v = 0; v < vertices; v++) {
    size_t run = texture.size();
    for (int32 i = first[size_t(v)]; i < first[size_t(v) + 1]; i++) {
      const CornerTexture& st = fCornerTexture[size_t(byVertex[size_t(i)])];
      size_t at = run;
      while (at < texture.size() && !(texture[at].s == st.s && texture[at].t == st.t))
        at++;
      if (at == texture.size()) {
        points.push_back(oldPoints[v]);
        if (oldNormals)
          normals.push_back(oldNormals[v]);
        texture.push_back(pTexPoint(st.s, st.t, 0, 1));
      }
      renumbered[size_t(byVertex[size_t(i)])] = int32(at);
    }
  }

  int32 count = int32(points.size());
  fObject->vertices->Assign(count, pPoint3(0, 0, 0));
  std::copy(points.begin(), points.end(), fObject->vertices->Items());
  if (oldNormals) {
    fObject->normals->Assign(count, pVector3(0, 0, 0));
    std::copy(normals.begin(), normals.end(), fObject->normals->Items());
  }
  fObject->texPoints.Assign(count, pTexPoint(0, 0, 0, 1));
  std::copy(texture.begin(), texture.end(), fObject->texPoints.Items());
  corner = 0;
  for (int32 f = 0; f < faces.CountItems(); f++) {
    pFace* face = faces[f];
    int32 n = face->CountVertices();
    face->SetTo(face->material, n, &renumbered[size_t(corner)]);
    corner += n;
  }
}
