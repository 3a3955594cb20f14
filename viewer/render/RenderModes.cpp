#include "viewer/render/RenderModes.h"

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
  culling = kCullOff;
  zBuffer = kZBufferOn;
  // Lit, both sides: with every face drawn, the back of an open surface, or
  // of a face a file winds the other way, would otherwise be lit from behind
  // and show black.
  lighting = kTwoSides;
  transparency = kTransparencyOff;
  reserved1 = 0x2001;
  reserved2 = 0x2101;
  Invalidate();
}

namespace {

// Each option beside the value last given to OpenGL.
struct OptionPair {
  int16 RenderModes::*current;
  int16 RenderModes::*applied;
};

const OptionPair kOptions[] = {
    {&RenderModes::projection, &RenderModes::appliedProjection},
    {&RenderModes::frontFaces, &RenderModes::appliedFrontFaces},
    {&RenderModes::backFaces, &RenderModes::appliedBackFaces},
    {&RenderModes::shading, &RenderModes::appliedShading},
    {&RenderModes::culling, &RenderModes::appliedCulling},
    {&RenderModes::zBuffer, &RenderModes::appliedZBuffer},
    {&RenderModes::lighting, &RenderModes::appliedLighting},
    {&RenderModes::transparency, &RenderModes::appliedTransparency},
    {&RenderModes::reserved1, &RenderModes::appliedReserved1},
    {&RenderModes::reserved2, &RenderModes::appliedReserved2},
};

}  // namespace

void RenderModes::Invalidate()
{
  for (const OptionPair& option : kOptions)
    this->*option.applied = -1;
}

void RenderModes::MarkApplied()
{
  for (const OptionPair& option : kOptions)
    this->*option.applied = this->*option.current;
}
