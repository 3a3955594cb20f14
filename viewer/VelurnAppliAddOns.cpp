// Following the add-ons folders while the viewer runs. A reader of the
// user's folder hides one of the same name in the program's folder, from the
// start and as files come and go (ReaderFolders decides which).
#include "viewer/VelurnAppli.h"

#include "platform/app/Message.h"
#include "platform/app/NodeMonitor.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/AddOnsFolders.h"

#include <cstdio>
#include <memory>
#include <string>

void VelurnAppli::ScanAddOns()
{
  fReaderFolders.Clear();
  BPath program = program_add_ons_folder(appDir);
  // A snapshot (the thumbnailer) writes nothing but its picture.
  BPath user = user_add_ons_folder(!fSnapshot);
  std::vector<BPath> folders;
  if (user.InitCheck() == B_OK && !(user == program))
    folders.push_back(user);
  folders.push_back(program);
  for (const BPath& folder : folders) {
    node_ref node;
    BEntry(folder.Path()).GetNodeRef(&node);
    fReaderFolders.Add(folder.Path() != nullptr ? folder.Path() : "", node);
  }
  for (size_t i = 0; i < fReaderFolders.Count(); i++)
    ScanFolder(i);
}

// Lists the readers of the folder and watches it. A missing folder leaves
// the viewer without its readers, and unwatched; entries that are no reader
// (or a second one of a listed file) are skipped without a word.
void VelurnAppli::ScanFolder(size_t folder)
{
  BDirectory directory(fReaderFolders.Path(folder));
  if (directory.InitCheck() != B_OK)
    return;
  BEntry entry;
  while (directory.GetNextEntry(&entry, false) == B_OK) {
    BPath full(&entry);
    if (full.InitCheck() != B_OK)
      continue;
    size_t hiding = fReaderFolders.HiddenBy(folder, full.Leaf(), ListedReaders());
    if (hiding != ReaderFolders::kNone)
      Announce("+ %s hidden by the one in %s\n", QEVprintable(full.Path()).c_str(),
               QEVprintable(fReaderFolders.Path(hiding)).c_str());
    else if (AddReader(full.Path(), folder, full.Leaf()))
      Announce("+ %s\n", QEVprintable(full.Path()).c_str());
  }
  node_ref node;
  if (directory.GetNodeRef(&node) == B_OK)
    watch_node(&node, B_WATCH_DIRECTORY, be_app_messenger);
}

// Lists the regular file at the path (links followed) when it is a reader
// not listed yet.
bool VelurnAppli::AddReader(const char* path, size_t folder, const std::string& name)
{
  BEntry entry(path, true);
  if (entry.InitCheck() != B_OK || !entry.IsFile())
    return false;
  return fReaders.Add(ReaderModule::Open(path, folder, name));
}

ReaderFolders::Listed VelurnAppli::ListedReaders() const
{
  return
      [this](size_t folder, const std::string& name) { return fReaders.ListedFrom(folder, name); };
}

// A reader just listed from the folder hides those of later folders.
void VelurnAppli::HideLater(size_t folder, const std::string& name)
{
  for (size_t hidden : fReaderFolders.HiddenUnder(folder, name, ListedReaders())) {
    for (int32 i = fReaders.Count() - 1; i >= 0; i--) {
      const ReaderModule* module = fReaders.At(i);
      if (module->Folder() == hidden && module->EntryName() == name) {
        fReaders.RemoveAt(i);
        Announce("- %s (hidden by the one in %s)\n", QEVprintable(name.c_str()).c_str(),
                 QEVprintable(fReaderFolders.Path(folder)).c_str());
      }
    }
  }
}

// A reader of that name went away: the first folder that still has one
// lists it again.
void VelurnAppli::ReturnHidden(const std::string& name)
{
  for (size_t folder : fReaderFolders.Successors(name, ListedReaders())) {
    BPath path(fReaderFolders.Path(folder), name.c_str());
    if (BEntry(path.Path()).Exists() && AddReader(path.Path(), folder, name)) {
      Announce("+ %s (no longer hidden)\n", QEVprintable(path.Path()).c_str());
      return;
    }
  }
}

void VelurnAppli::AddOnsChanged(BMessage* message)
{
  int32 opcode;
  if (mainWindow == nullptr || message->FindInt32("opcode", &opcode) != B_OK)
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
  size_t folder = fReaderFolders.Of(node_ref(ref.device, ref.directory));
  if (folder != ReaderFolders::kNone)
    ref.set_directory_path(fReaderFolders.Path(folder));
  return ref;
}

// Lists a reader a folder announces unless one of an earlier folder hides
// it; the two texts say how it went, with the name.
void VelurnAppli::AddAnnounced(const entry_ref& ref, const char* added, const char* failed)
{
  std::string name = ref.name != nullptr ? ref.name : "";
  size_t folder = fReaderFolders.Of(node_ref(ref.device, ref.directory));
  size_t hiding = fReaderFolders.HiddenBy(folder, name, ListedReaders());
  BEntry entry(&ref, true);
  BPath path(&entry);
  if (hiding != ReaderFolders::kNone) {
    Announce("+ %s hidden by the one in %s\n", QEVprintable(name.c_str()).c_str(),
             QEVprintable(fReaderFolders.Path(hiding)).c_str());
  } else if (entry.InitCheck() == B_OK && path.InitCheck() == B_OK
             && AddReader(path.Path(), folder, name)) {
    Announce(added, QEVprintable(name.c_str()).c_str());
    HideLater(folder, name);
  } else {
    Announce(failed, QEVprintable(name.c_str()).c_str());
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
  std::unique_ptr<ReaderModule> module =
      fReaders.RemoveByNode(node_ref(dev_t(device), ino_t(node)));
  if (module == nullptr) {
    Announce("- error on item removal\n");
    return;
  }
  Announce("- %s (removed)\n", QEVprintable(module->Name()).c_str());
  std::string name = module->EntryName();
  module.reset();
  ReturnHidden(name);
}

void VelurnAppli::AddOnMoved(BMessage* message)
{
  entry_ref from = AddOnsRef(message, "from directory");
  std::string name = from.name != nullptr ? from.name : "";
  if (fReaders.RemoveByRef(from) != nullptr) {
    Announce("- %s (moved)\n", QEVprintable(name.c_str()).c_str());
    ReturnHidden(name);
    return;
  }
  AddAnnounced(AddOnsRef(message, "to directory"), "+ %s (moved)\n", "+ error moving item %s\n");
}

// At quit, last to first.
void VelurnAppli::ClearAddOns()
{
  while (fReaders.Count() > 0) {
    std::unique_ptr<ReaderModule> module = fReaders.RemoveAt(fReaders.Count() - 1);
    Announce("- %s\n", QEVprintable(module->Name()).c_str());
  }
  stop_watching(be_app_messenger);
}
