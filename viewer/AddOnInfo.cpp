#include "viewer/AddOnInfo.h"

AddOnInfo::AddOnInfo(const char* text, uint32 outlineLevel, bool expanded)
    : LoiItem(text, outlineLevel, expanded)
{
}

AddOnInfo::~AddOnInfo()
{
  Unload();
}

bool AddOnInfo::Load(const char* path)
{
  BEntry entry(path, true);
  if (entry.InitCheck() != B_OK || entry.GetRef(&ref) != B_OK || entry.GetNodeRef(&node) != B_OK)
    return false;
  image = load_add_on(path);
  if (image < 0)
    return false;
  fUse = std::make_shared<AddOnImage>(image);
  return true;
}

void AddOnInfo::Unload()
{
  if (image >= 0) {
    fUse.reset();
    image = -1;
  }
}
