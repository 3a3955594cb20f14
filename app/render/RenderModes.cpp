/*
 * Keeps the chosen drawing options beside a copy of those last applied, which Invalidate resets to
 * -1 and MarkApplied brings level with the choices, so MarkApplied belongs after they have taken
 * effect.
 */
#include "app/render/RenderModes.h"

RenderModes::RenderModes()
{
  SetDefaults();
}

void RenderModes::SetDefaults()
{
  projection = kPerspective;
  frontFaces = kFilled;
  backFaces = kFilled;
  shading = kFlat;
  culling = kCullCounterClockwise;
  zBuffer = kZBufferOn;
  lighting = kLightingOff;
  transparency = kTransparencyOff;
  reserved1 = 0x2001;
  reserved2 = 0x2101;
  // Defaults restored on an object already in use must not leave the earlier applied values
  // standing.
  Invalidate();
}

void RenderModes::Invalidate()
{
  appliedProjection = -1;
  appliedFrontFaces = -1;
  appliedBackFaces = -1;
  appliedShading = -1;
  appliedCulling = -1;
  appliedZBuffer = -1;
  appliedLighting = -1;
  appliedTransparency = -1;
  appliedReserved1 = -1;
  appliedReserved2 = -1;
}

void RenderModes::MarkApplied()
{
  appliedProjection = projection;
  appliedFrontFaces = frontFaces;
  appliedBackFaces = backFaces;
  appliedShading = shading;
  appliedCulling = culling;
  appliedZBuffer = zBuffer;
  appliedLighting = lighting;
  appliedTransparency = transparency;
  appliedReserved1 = reserved1;
  appliedReserved2 = reserved2;
}
