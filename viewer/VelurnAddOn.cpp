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
  void* name;
  void* info;
  void* version;
  void* instantiate;
  if (get_image_symbol(Image(), "handlerName", B_SYMBOL_TYPE_DATA, &name) != B_OK
      || get_image_symbol(Image(), "handlerInfo", B_SYMBOL_TYPE_DATA, &info) != B_OK
      || get_image_symbol(Image(), "handlerVersion", B_SYMBOL_TYPE_DATA, &version) != B_OK
      || get_image_symbol(Image(), "instantiate_parser", B_SYMBOL_TYPE_TEXT, &instantiate) != B_OK)
    return false;
  handlerName = static_cast<const char*>(name);
  handlerInfo = static_cast<const char*>(info);
  handlerVersion = static_cast<const int32*>(version);
  instantiateParser = reinterpret_cast<velurn_instantiate_parser>(instantiate);
  SetText(GetRef().name);
  return true;
}
