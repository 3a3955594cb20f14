#pragma once

#include "lib/sorvane/FloatColor.h"
#include "platform/support/SupportDefs.h"

class pVector3;

// A light source; on and black until a reader sets its colours. Owned by
// the scene's lights collection.
class pLight {
public:
  char* name;
  // Bit 0 set: the light is off. Bit 1 set: the light stands in for lights
  // the file does not give (a viewer may light such a scene its own way).
  uint32 flags;
  pSpectra ambient;
  pSpectra diffuse;
  pSpectra specular;
  float constantAttenuation;
  float linearAttenuation;
  float quadraticAttenuation;

  explicit pLight(const char* name);
  virtual ~pLight();

  pLight(const pLight&) = delete;
  pLight& operator=(const pLight&) = delete;

  virtual bool IsDirectional() const { return false; }
  virtual bool IsPositional() const { return false; }
  // Only lights with a position move and scale with the scene.
  virtual void MoveBy(const pVector3&) {}
  virtual void ScaleBy(float) {}

  bool IsSpotlight() const;

  // Black colours and attenuation (1, 0, 0); the flags are kept.
  void SetDefaultLight();
  void SetAmbientAndDiffuse(const pSpectra& c);
  void SetAttenuation(float constant, float linear, float quadratic);

  bool IsOn() const { return (flags & 1) == 0; }
  bool IsOff() const { return !IsOn(); }
  void SetOn() { flags &= ~uint32(1); }
  void SetOff() { flags |= 1; }
  bool IsStandIn() const { return (flags & 2) != 0; }
  void SetStandIn() { flags |= 2; }
};
