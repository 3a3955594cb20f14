#include "viewer/VelurnAddOn.h"

VelurnAddOn::VelurnAddOn(const char* text, uint32 outlineLevel, bool expanded)
    : AddOnInfo(text, outlineLevel, expanded)
{
}

VelurnAddOn::~VelurnAddOn() = default;

bool VelurnAddOn::Load(const char* path)
{
  if (!AddOnInfo::Load(path))
    return false;
  SetText(GetRef().name);
  return true;
}
