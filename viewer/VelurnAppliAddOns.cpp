// Following the add-ons folders while the viewer runs. A reader of the
// user's folder hides one of the same name in the program's folder, from the
// start and as files come and go.
#include "viewer/VelurnAppli.h"

#include "viewer/AddOnInfo.h"
#include "viewer/AddOnsFolders.h"
#include "viewer/AddOnsRoster.h"
#include "platform/app/Message.h"
#include "platform/app/NodeMonitor.h"
#include "platform/storage/Entry.h"
#include "qev/QEVtextBufferedOutput.h"

#include <cstdio>
#include <memory>
#include <string>

void VelurnAppli::ScanAddOns()
{
  fAddOnsFolders.clear();
  BPath program = program_add_ons_folder(appDir);
  // A snapshot (the thumbnailer) writes nothing but its picture.
  BPath user = user_add_ons_folder(!fSnapshot);
  if (user.InitCheck() == B_OK && !(user == program))
    fAddOnsFolders.push_back({user, node_ref()});
  fAddOnsFolders.push_back({program, node_ref()});
  for (size_t i = 0; i < fAddOnsFolders.size(); i++) {
    BEntry(fAddOnsFolders[i].path.Path()).GetNodeRef(&fAddOnsFolders[i].node);
    addOnsRoster->ScanDirectory(fAddOnsFolders[i].path.Path(), AddOnsRoster::MakeVelurnAddOn,
                                [this, i](const char* name, const char* path) {
                                  const char* hiding = HidingFolder(i, name);
                                  if (hiding != nullptr)
                                    std::printf("+ %s hidden by the one in %s\n",
                                                QEVprintable(path).c_str(),
                                                QEVprintable(hiding).c_str());
                                  return hiding == nullptr;
                                });
  }
}

// The folder a node monitor ref names, or past the end.
size_t VelurnAppli::FolderOf(const entry_ref& ref) const
{
  for (size_t i = 0; i < fAddOnsFolders.size(); i++) {
    if (node_ref(ref.device, ref.directory) == fAddOnsFolders[i].node)
      return i;
  }
  return fAddOnsFolders.size();
}

// The listed item of the folder's entry of that name.
AddOnInfo* VelurnAppli::ListedFrom(size_t folder, const char* name) const
{
  BPath path(fAddOnsFolders[folder].path.Path(), name);
  BEntry entry(path.Path(), true);
  entry_ref ref;
  if (entry.GetRef(&ref) != B_OK)
    return nullptr;
  return addOnsRoster->FindByRef(ref);
}

// The path of a folder before this one that lists a reader of that name.
const char* VelurnAppli::HidingFolder(size_t folder, const char* name) const
{
  for (size_t i = 0; i < folder && i < fAddOnsFolders.size(); i++) {
    if (ListedFrom(i, name) != nullptr)
      return fAddOnsFolders[i].path.Path();
  }
  return nullptr;
}

// A reader just listed from the folder hides those of later folders.
void VelurnAppli::HideLater(size_t folder, const char* name)
{
  for (size_t i = folder + 1; i < fAddOnsFolders.size(); i++) {
    AddOnInfo* hidden = ListedFrom(i, name);
    if (hidden != nullptr && addOnsRoster->DeleteByRef(hidden->GetRef()))
      std::printf("- %s (hidden by the one in %s)\n", QEVprintable(name).c_str(),
                  QEVprintable(fAddOnsFolders[folder].path.Path()).c_str());
  }
}

// A reader of that name went away: the first folder that still has one
// lists it again.
void VelurnAppli::ReturnHidden(const char* name)
{
  for (size_t i = 0; i < fAddOnsFolders.size(); i++) {
    BPath path(fAddOnsFolders[i].path.Path(), name);
    if (!BEntry(path.Path()).Exists())
      continue;
    if (ListedFrom(i, name) != nullptr)
      return;
    if (addOnsRoster->AddPath(path.Path(), AddOnsRoster::MakeVelurnAddOn)) {
      std::printf("+ %s (no longer hidden)\n", QEVprintable(path.Path()).c_str());
      return;
    }
  }
}

void VelurnAppli::AddOnsChanged(BMessage* message)
{
  int32 opcode;
  if (addOnsRoster == nullptr || message->FindInt32("opcode", &opcode) != B_OK)
    return;
  switch (opcode) {
    case B_ENTRY_CREATED:
      AddOnCreated(message);
      break;
    case B_ENTRY_REMOVED:
      AddOnRemoved(message);
      break;
    case B_ENTRY_MOVED:
      AddOnMoved(message);
      break;
    default:
      break;
  }
  std::fflush(stdout);
}

// The node monitor names entries by directory inode; the directories
// watched are the add-ons folders, whose path the ref needs to be opened.
entry_ref VelurnAppli::AddOnsRef(BMessage* message, const char* directoryField) const
{
  int32 device = -1;
  int64 directory = -1;
  const char* name = nullptr;
  message->FindInt32("device", &device);
  message->FindInt64(directoryField, &directory);
  message->FindString("name", &name);
  entry_ref ref(dev_t(device), ino_t(directory), name);
  size_t folder = FolderOf(ref);
  if (folder < fAddOnsFolders.size())
    ref.set_directory_path(fAddOnsFolders[folder].path.Path());
  return ref;
}

// Lists a reader a folder announces unless one of an earlier folder hides
// it; the two texts say how it went, with the name.
void VelurnAppli::AddAnnounced(const entry_ref& ref, const char* added, const char* failed)
{
  const char* name = ref.name != nullptr ? ref.name : "";
  size_t folder = FolderOf(ref);
  if (const char* hiding = HidingFolder(folder, name)) {
    std::printf("+ %s hidden by the one in %s\n", QEVprintable(name).c_str(),
                QEVprintable(hiding).c_str());
  } else if (addOnsRoster->AddAddOn(ref, AddOnsRoster::MakeVelurnAddOn)) {
    std::printf(added, QEVprintable(name).c_str());
    HideLater(folder, name);
  } else {
    std::printf(failed, QEVprintable(name).c_str());
  }
}

void VelurnAppli::AddOnCreated(BMessage* message)
{
  AddAnnounced(AddOnsRef(message, "directory"), "+ %s (creation)\n", "+ error on creation of %s\n");
}

void VelurnAppli::AddOnRemoved(BMessage* message)
{
  int32 device = -1;
  int64 node = -1;
  message->FindInt32("device", &device);
  message->FindInt64("node", &node);
  std::unique_ptr<AddOnInfo> item(addOnsRoster->RemoveByNode(node_ref(dev_t(device), ino_t(node))));
  if (item == nullptr) {
    std::printf("- error on item removal\n");
    return;
  }
  std::printf("- %s (removed)\n", QEVprintable(item->GetRef().name).c_str());
  std::string name = item->GetRef().name;
  item.reset();
  ReturnHidden(name.c_str());
}

void VelurnAppli::AddOnMoved(BMessage* message)
{
  entry_ref from = AddOnsRef(message, "from directory");
  const char* name = from.name != nullptr ? from.name : "";
  if (addOnsRoster->DeleteByRef(from)) {
    std::printf("- %s (moved)\n", QEVprintable(name).c_str());
    ReturnHidden(name);
    return;
  }
  AddAnnounced(AddOnsRef(message, "to directory"), "+ %s (moved)\n", "+ error moving item %s\n");
}
