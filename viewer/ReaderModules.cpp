/*
 * Owns the modules in a vector whose order decides which reader gets a file, and tells the
 * observers of each change by index. Removal by node or by ref ends in RemoveAt, so the notice
 * leaves from one place, after the vector has changed.
 */
#include "viewer/ReaderModules.h"

const ReaderModule* ReaderModules::At(int32 index) const
{
  return index >= 0 && index < Count() ? fModules[size_t(index)].get() : nullptr;
}

bool ReaderModules::Add(std::unique_ptr<ReaderModule> module)
{
  // Null is tested first, since the ref is read from the module.
  if (module == nullptr || IndexOfRef(module->GetRef()) >= 0)
    return false;
  fModules.push_back(std::move(module));
  fObservers.Added(Count() - 1);
  return true;
}

std::unique_ptr<ReaderModule> ReaderModules::RemoveAt(int32 index)
{
  if (At(index) == nullptr)
    return nullptr;
  // Moved out before the erase, so the module outlives the observers' call and passes to the
  // caller.
  std::unique_ptr<ReaderModule> module = std::move(fModules[size_t(index)]);
  fModules.erase(fModules.begin() + index);
  fObservers.Removed(index);
  return module;
}

std::unique_ptr<ReaderModule> ReaderModules::RemoveByNode(const node_ref& node)
{
  for (int32 i = 0; i < Count(); i++) {
    if (fModules[size_t(i)]->GetNodeRef() == node)
      return RemoveAt(i);
  }
  return nullptr;
}

std::unique_ptr<ReaderModule> ReaderModules::RemoveByRef(const entry_ref& ref)
{
  // IndexOfRef gives -1 when nothing matches, which RemoveAt turns into null.
  return RemoveAt(IndexOfRef(ref));
}

const ReaderModule* ReaderModules::FindByRef(const entry_ref& ref) const
{
  return At(IndexOfRef(ref));
}

bool ReaderModules::ListedFrom(size_t folder, const std::string& entryName) const
{
  for (const auto& module : fModules) {
    if (module->Folder() == folder && module->EntryName() == entryName)
      return true;
  }
  return false;
}

ReaderImageUse ReaderModules::FindHandler(const entry_ref& file) const
{
  for (const auto& module : fModules) {
    ReaderImageUse image = module->Image();
    if (image && image->Accepts(file))
      return image;
  }
  return nullptr;
}

int32 ReaderModules::IndexOfRef(const entry_ref& ref) const
{
  for (int32 i = 0; i < Count(); i++) {
    if (fModules[size_t(i)]->GetRef() == ref)
      return i;
  }
  return -1;
}
