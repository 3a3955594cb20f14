#pragma once

// Looking into the scene a reader built: its faces, its named materials and
// objects, and colours and points component by component.

#include "lib/sorvane/Sorvane.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace readertest {

// A face's vertex indices in order.
inline std::vector<int32> Corners(const pFace& face)
{
  return std::vector<int32>(face.Indices(), face.Indices() + face.CountVertices());
}

// The texture coordinates (s, t) of a face's corners, in the face's order;
// empty when the object has none for each of its vertices.
inline std::vector<std::pair<float, float>> CornerTextures(const pObject& object, const pFace& face)
{
  std::vector<std::pair<float, float>> st;
  if (object.texPoints.CountItems() != object.CountVertices())
    return st;
  for (int32 k = 0; k < face.CountVertices(); k++)
    st.emplace_back(object.texPoints[face[k]].s, object.texPoints[face[k]].t);
  return st;
}

// The scene's material or object of that name; null when it has none.
inline pMaterial* MaterialNamed(const pScene& scene, const char* name)
{
  int32 index = scene.materials.Search(name);
  return index < 0 ? nullptr : scene.materials[index];
}

inline pObject* ObjectNamed(const pScene& scene, const char* name)
{
  int32 index = scene.objects.Search(name);
  return index < 0 ? nullptr : scene.objects[index];
}

// Components equal as floats compare, for values the file gives as floats.
inline void ExpectColor(const pSpectra& c, float r, float g, float b)
{
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
}

inline void ExpectPoint(const pPoint3& p, float x, float y, float z)
{
  EXPECT_FLOAT_EQ(p.x, x);
  EXPECT_FLOAT_EQ(p.y, y);
  EXPECT_FLOAT_EQ(p.z, z);
}

// Components within a tolerance, for values read as bytes, fixed-point
// fractions or scaled integers.
inline void ExpectColorNear(const pSpectra& c, float r, float g, float b, float tolerance)
{
  EXPECT_NEAR(c.r, r, tolerance);
  EXPECT_NEAR(c.g, g, tolerance);
  EXPECT_NEAR(c.b, b, tolerance);
}

inline void ExpectPointNear(const pPoint3& p, float x, float y, float z, float tolerance)
{
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
}

}  // namespace readertest
