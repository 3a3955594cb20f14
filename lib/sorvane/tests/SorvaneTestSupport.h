/*
 * Gives the tests access to inherited parser members, a progress sink that keeps what it receives,
 * and coordinate checks for points and vectors.
 */
#pragma once

#include "lib/sorvane/Sorvane.h"

#include <gtest/gtest.h>

#include <vector>

// Opens the parser base's protected builders to the tests.
class TestParser : public SorvaneParser {
public:
  using SorvaneParser::AddJoinedFace;
  using SorvaneParser::BuildCone;
  using SorvaneParser::BuildSphere;
  using SorvaneParser::BuildSpinObject;
  using SorvaneParser::BuildSpinObject2;
  using SorvaneParser::BuildTorus;
  using SorvaneParser::ChargeGeometry;
  using SorvaneParser::JoinFaces;
  using SorvaneParser::JoinOnThreads;
  using SorvaneParser::NewDirectionalLight;
  using SorvaneParser::NewMaterial;
  using SorvaneParser::NewObject;
  using SorvaneParser::NewPositionalLight;
  using SorvaneParser::NewSpotlight;
  using SorvaneParser::NewVertex;
  using SorvaneParser::Reset;
  using SorvaneParser::scene;
};

// Records every progress report.
class ProgressRecorder : public SorvaneProgress {
public:
  // In order of arrival, repeats included.
  std::vector<float> reports;

  void Progress(float done) override { reports.push_back(done); }
};

// Each coordinate has its own absolute tolerance: with the default, 1.000005 passes for 1 and
// 1.00002 fails. EXPECT, unlike ASSERT, lets y and z still be checked after x misses.
inline void ExpectNear(const pPoint3& p, float x, float y, float z, float tol = 1e-5f)
{
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Same check for vectors; the length is not compared, only the components.
inline void ExpectNear(const pVector3& v, float x, float y, float z, float tol = 1e-5f)
{
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}
