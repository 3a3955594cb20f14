#pragma once

#include "platform/support/SupportDefs.h"

#include <map>
#include <string>

// The shaders that light faces per pixel, from the fixed-function state the
// view sets anyway: the lights (glLight, placed under the camera's matrix),
// the light model's ambient and the material (glMaterial). Flat faces are
// lit by the normal of the plane they lie in, so the triangles a polygon is
// cut into never show; smooth faces by their interpolated vertex normals.
// Textured faces take their diffuse colour from texture unit 0 at the
// point's texture coordinates (through the texture matrix, where the
// material's map places its image), times the material's.
//
// Software OpenGL runs the fragment shader for every pixel of every face:
// each set of lights and options gets a program of its own, with no loop
// or branch a pixel pays for and nothing computed for a light that adds
// nothing (a headlight without highlights, a light without ambient).
// Programs are made on first use and kept. Every call needs the GL context
// locked.
class LightingProgram {
public:
  // The lights the shaders look at: GL lights 0 to kLights - 1.
  static constexpr int32 kLights = 8;

  enum class Kind : uint8 { kOff, kDirectional, kPositional, kSpot };
  struct Light {
    Kind kind = Kind::kOff;
    bool ambient = false;
    bool specular = false;
  };
  struct Setup {
    Light lights[kLights];
    bool flat = true;
    bool twoSides = true;
    bool localViewer = false;
    bool textured = false;
  };

  LightingProgram() = default;
  // Release must have run: programs are freed with the context current.
  ~LightingProgram() = default;
  LightingProgram(const LightingProgram&) = delete;
  LightingProgram& operator=(const LightingProgram&) = delete;

  // The program for that setup in use; false (and a line on the error
  // output, once) when the implementation cannot make it.
  bool Use(const Setup& setup);
  static void UseNone();
  // Frees the programs; the next Use builds them again.
  void Release();

  // With a program in use: the same setup, textured or not.
  void SetTextured(bool textured);

  // The fragment shader for a setup, as compiled (it names the vertex
  // shader's outputs it takes).
  static std::string FragmentSource(const Setup& setup);

private:
  struct Program {
    uint32 name = 0;
  };

  bool Build(const std::string& vertex, const std::string& fragment, Program* out);

  std::map<std::string, Program> fPrograms;
  Setup fSetup;
  bool fFailed = false;
};
