#include "lib/sorvane/SorvaneParser.h"

#include "lib/sorvane/SorvaneVertexIndex.h"
#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pSpotlight.h"

#include <cmath>

SorvaneParser::SorvaneParser() : scene(nullptr), fVertexIndexes(new SorvaneVertexIndexes) {}

SorvaneParser::~SorvaneParser()
{
  Reset();
}

void SorvaneParser::Reset()
{
  delete scene;
  scene = nullptr;
  fVertexIndexes->clear();
  fLastPoints = nullptr;
  fLastIndex = nullptr;
  fNextMeasure = 0;
}

pObject* SorvaneParser::NewObject(const char* name)
{
  pObject* o = new pObject(name);
  scene->objects.AddItem(o);
  return o;
}

pObject* SorvaneParser::NewObject(const char* name, long vertexInitial, long vertexStep,
                                  long faceInitial, long faceStep)
{
  pObject* o = new pObject(name, vertexInitial, vertexStep, faceInitial, faceStep);
  scene->objects.AddItem(o);
  return o;
}

pObject* SorvaneParser::NewObject(const char* name, pPointsArray* vertices, pVectorsArray* normals)
{
  pObject* o = new pObject(name, vertices, normals);
  scene->objects.AddItem(o);
  return o;
}

long SorvaneParser::NewVertex(pObject* obj, const pPoint3& p)
{
  // Readers add the vertices of one list in long runs: the list's index is
  // remembered, so the map is looked up when the list changes, not per vertex.
  pPointsArray* points = obj->vertices;
  if (points != fLastPoints) {
    fLastIndex = &(*fVertexIndexes)[points];
    fLastPoints = points;
  }
  return fLastIndex->FindOrAdd(*points, p);
}

pMaterial* SorvaneParser::NewMaterial(const char* name)
{
  pMaterial* m = new pMaterial(name);
  scene->materials.AddItem(m);
  return m;
}

pMaterial* SorvaneParser::NewMaterial(const char* name, const pSpectra& c)
{
  pMaterial* m = NewMaterial(name);
  m->diffuse = c;
  return m;
}

pMaterial* SorvaneParser::NewMaterial(const char* name, float opacity, const pSpectra& emission,
                                      float shininess)
{
  pMaterial* m = new pMaterial(name, opacity, emission, shininess);
  scene->materials.AddItem(m);
  return m;
}

pDirectionalLight* SorvaneParser::NewDirectionalLight(const char* name, const pVector3& direction)
{
  pDirectionalLight* l = new pDirectionalLight(name, direction);
  scene->lights.AddItem(l);
  return l;
}

pPositionalLight* SorvaneParser::NewPositionalLight(const char* name, const pPoint3& position)
{
  pPositionalLight* l = new pPositionalLight(name, position);
  scene->lights.AddItem(l);
  return l;
}

pSpotlight* SorvaneParser::NewSpotlight(const char* name, const pPoint3& position,
                                        const pVector3& direction, float exponent, float cutoff)
{
  pSpotlight* l = new pSpotlight(name, position, direction, exponent, cutoff);
  scene->lights.AddItem(l);
  return l;
}
