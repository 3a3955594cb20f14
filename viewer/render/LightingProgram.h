#pragma once

#include "platform/support/SupportDefs.h"

// The shaders that light faces per pixel, from the fixed-function state the
// view sets anyway: the lights (glLight, placed under the camera's matrix),
// the light model's ambient and the material (glMaterial). Flat faces are
// lit by the normal of the plane they lie in, so the triangles a polygon is
// cut into never show; smooth faces by their interpolated vertex normals.
// Textured faces take their diffuse colour from texture unit 0 at the
// point's texture coordinates, times the material's. Every call needs the
// GL context locked.
class LightingProgram {
public:
  // The lights the shaders look at: GL lights 0 to kLights - 1.
  static constexpr int32 kLights = 8;

  LightingProgram() = default;
  // Release must have run: the program is freed with the context current.
  ~LightingProgram() = default;
  LightingProgram(const LightingProgram&) = delete;
  LightingProgram& operator=(const LightingProgram&) = delete;

  // Compiles and links on first use; false (and a line on the error output,
  // once) when the implementation cannot.
  bool Use();
  static void UseNone();
  // Frees the program; the next Use builds it again.
  void Release();

  // With the program in use.
  void SetFaces(bool flat, bool twoSides, bool localViewer);
  void SetLightsOn(const bool on[kLights]);
  void SetTextured(bool textured);

private:
  bool Build();

  uint32 fProgram = 0;
  bool fFailed = false;
  int32 fFlat = -1;
  int32 fTwoSides = -1;
  int32 fLocalViewer = -1;
  int32 fLightOn = -1;
  int32 fTextured = -1;
  int32 fDiffuseMap = -1;
};
