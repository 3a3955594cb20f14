// Following the add-ons directory while the viewer runs.
#include "app/VelurnAppli.h"

#include "app/AddOnInfo.h"
#include "app/AddOnsRoster.h"
#include "platform/app/Message.h"
#include "platform/app/NodeMonitor.h"

#include <cstdio>
#include <memory>

// Runs one handler per message; a message without an opcode, or one that comes while there is no
// roster, is dropped.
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
  // One flush covers whatever line the handler printed.
  std::fflush(stdout);
}

// The node monitor names entries by directory inode; the only directory
// watched is the add-ons one, whose path the ref needs to be opened.
entry_ref VelurnAppli::AddOnsRef(BMessage* message, const char* directoryField) const
{
  int32 device = -1;
  int64 directory = -1;
  const char* name = nullptr;
  message->FindInt32("device", &device);
  message->FindInt64(directoryField, &directory);
  message->FindString("name", &name);
  // Fields missing from the message leave -1 or a null name here, so callers test the name before
  // printing it.
  entry_ref ref(dev_t(device), ino_t(directory), name);
  if (node_ref(dev_t(device), ino_t(directory)) == fAddOnsNode)
    ref.set_directory_path(fAddOnsDir.Path());
  return ref;
}

void VelurnAppli::AddOnCreated(BMessage* message)
{
  entry_ref ref = AddOnsRef(message, "directory");
  const char* name = ref.name != nullptr ? ref.name : "";
  if (addOnsRoster->AddAddOn(ref, AddOnsRoster::MakeVelurnAddOn))
    std::printf("+ %s (creation)\n", name);
  else
    std::printf("+ error on creation of %s\n", name);
}

void VelurnAppli::AddOnRemoved(BMessage* message)
{
  int32 device = -1;
  int64 node = -1;
  message->FindInt32("device", &device);
  message->FindInt64("node", &node);
  // The lookup goes by node, not by name. The pointer owns the item taken out of the roster and
  // deletes it on return, after its name has been printed.
  std::unique_ptr<AddOnInfo> item(addOnsRoster->RemoveByNode(node_ref(dev_t(device), ino_t(node))));
  if (item == nullptr) {
    std::printf("- error on item removal\n");
    return;
  }
  std::printf("- %s (removed)\n", item->GetRef().name);
}

void VelurnAppli::AddOnMoved(BMessage* message)
{
  entry_ref from = AddOnsRef(message, "from directory");
  const char* name = from.name != nullptr ? from.name : "";
  if (addOnsRoster->DeleteByRef(from)) {
    std::printf("- %s (moved)\n", name);
    return;
  }
  // The roster had nothing under the old ref, so the entry counts as an arrival. For a file moved
  // in from another directory, only this ref matches the watched node and gets the path. Both refs
  // read the same "name" field, so the name above serves here too.
  entry_ref to = AddOnsRef(message, "to directory");
  if (addOnsRoster->AddAddOn(to, AddOnsRoster::MakeVelurnAddOn))
    std::printf("+ %s (moved)\n", name);
  else
    std::printf("+ error moving item %s\n", name);
}
