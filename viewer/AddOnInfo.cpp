/*
 * Loading records where the file is, then opens its reader; unloading or destruction drops the
 * row's hold.
 */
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
  // Returning here keeps an earlier reader held.
  if (entry.InitCheck() != B_OK || entry.GetRef(&ref) != B_OK || entry.GetNodeRef(&node) != B_OK)
    return false;
  fReader = ReaderImage::Open(path);
  return fReader != nullptr;
}

void AddOnInfo::Unload()
{
  fReader.reset();
}
