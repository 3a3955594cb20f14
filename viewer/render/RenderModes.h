#pragma once

#include "platform/support/SupportDefs.h"

// The render options of one world. Every option has the value the user chose
// and the value last given to OpenGL (-1: never), so that a pass sets only
// what changed. Named values are (group x 0x100) + choice; face modes and the
// lighting bits are plain small numbers.
class RenderModes {
public:
  enum : int16 {
    kPerspective = 0x1001,
    kOrthographic = 0x1002,
    kDots = 1,
    kLines = 2,
    kFilled = 3,
    kFlat = 0x1301,
    kSmooth = 0x1302,
    kCullOff = 0x1401,
    kCullClockwise = 0x1402,
    kCullCounterClockwise = 0x1403,
    kZBufferOff = 0x1501,
    kZBufferOn = 0x1502,
    kLightingOff = 1,
    kLocalViewer = 2,
    kTwoSides = 4,
    kTransparencyOff = 0x1701,
    kTransparencyOn = 0x1702,
    // A big world moving: drawn from its simplified copy, or whole.
    kSimplifyOff = 0x1901,
    kSimplifyOn = 0x1902,
    // The values of the two options nothing reads.
    kReserved1Initial = 0x2001,
    kReserved2Initial = 0x2101,
    // An applied value that no option has: the option was never given to
    // OpenGL.
    kNeverApplied = -1,
  };

  // A new world's lighting: off, and both sides lit once it is on. With
  // every face drawn, the back of an open surface, or of a face a file winds
  // the other way, would otherwise be lit from behind and show black.
  // Lit, both sides: with every face drawn, the back of an open surface,
  // or of a face a file winds the other way, would otherwise be lit from
  // behind and show black.
  static constexpr int16 kDefaultLighting = kTwoSides;

  // The group codes that the panel's change message carries.
  enum : int32 {
    kProjectionGroup = 0x1000,
    kFrontFacesGroup = 0x1100,
    kBackFacesGroup = 0x1200,
    kShadingGroup = 0x1300,
    kCullingGroup = 0x1400,
    kZBufferGroup = 0x1500,
    kLightingGroup = 0x1600,
    kTransparencyGroup = 0x1700,
    // The backdrop, an option of the view rather than of a world.
    kBackgroundGroup = 0x1800,
    kSimplifyGroup = 0x1900,
  };

  int16 projection;
  int16 appliedProjection;
  int16 frontFaces;
  int16 backFaces;
  int16 appliedFrontFaces;
  int16 appliedBackFaces;
  int16 shading;
  int16 appliedShading;
  int16 culling;
  int16 appliedCulling;
  int16 zBuffer;
  int16 appliedZBuffer;
  int16 lighting;
  int16 appliedLighting;
  int16 transparency;
  int16 appliedTransparency;
  int16 reserved1;
  int16 appliedReserved1;
  int16 reserved2;
  int16 appliedReserved2;
  int16 simplify;
  int16 appliedSimplify;

  RenderModes();

  void SetDefaults();
  // The next pass gives every option to OpenGL.
  void Invalidate();
  void MarkApplied();
};
