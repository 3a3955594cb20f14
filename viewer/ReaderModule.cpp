/*
 * Builds a module from a path: the file's ref and node are taken first, then the image is loaded,
 * and a failure at either step gives null.
 */
#include "viewer/ReaderModule.h"

std::unique_ptr<ReaderModule> ReaderModule::Open(const char* path, size_t folder,
                                                 const std::string& entryName)
{
  BEntry entry(path, true);
  std::unique_ptr<ReaderModule> module(new ReaderModule);
  if (entry.InitCheck() != B_OK || entry.GetRef(&module->fRef) != B_OK
      || entry.GetNodeRef(&module->fNode) != B_OK)
    return nullptr;
  module->fImage = ReaderImage::Open(path);
  if (module->fImage == nullptr)
    return nullptr;
  module->fFolder = folder;
  module->fEntryName = entryName;
  return module;
}
