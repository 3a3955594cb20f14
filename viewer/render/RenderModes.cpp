/*
 * Pairs the chosen value of each render option with its applied value in one table of member
 * pointers, which Invalidate and MarkApplied both walk. Taking the defaults also forgets what was
 * applied, so that the next comparison finds every option changed. MarkApplied belongs after the
 * chosen values have gone to OpenGL, since from then on the two values of an option agree.
 */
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
  lighting = kDefaultLighting;
  transparency = kTransparencyOff;
  reserved1 = kReserved1Initial;
  reserved2 = kReserved2Initial;
  simplify = kSimplifyOn;
  Invalidate();
}

namespace {

// Each option beside the value last given to OpenGL.
struct OptionPair {
  int16 RenderModes::*current;
  int16 RenderModes::*applied;
};

// An option left out of this table would keep a stale applied value through both walks.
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
    {&RenderModes::simplify, &RenderModes::appliedSimplify},
};

}  // namespace

void RenderModes::Invalidate()
{
  for (const OptionPair& option : kOptions)
    this->*option.applied = kNeverApplied;
}

void RenderModes::MarkApplied()
{
  for (const OptionPair& option : kOptions)
    this->*option.applied = this->*option.current;
}
