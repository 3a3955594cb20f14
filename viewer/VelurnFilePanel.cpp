/*
 * Narrows the file panel to names with one of the given extensions and adds a merge check box. The
 * constructor lowercases the extensions once, Filter lowercases the name's own to match, and
 * SendMessage adds the box's state to the message before the base class sends it.
 */
#include "viewer/VelurnFilePanel.h"

#include "platform/app/Message.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/VelurnMessages.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string text)
{
  // The cast matters: std::tolower is undefined for the negative values that bytes above 127 have
  // where char is signed.
  for (char& c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

VelurnFilePanel::VelurnFilePanel(const std::vector<std::string>& extensions)
{
  for (const std::string& e : extensions)
    fFilter.extensions.push_back(lower(e));
  SetRefFilter(&fFilter);
  BAutolock lock(Window());
  if (BView* panel = Window()->FindView("panel")) {
    BRect bounds = panel->Bounds();
    fMerge = new BCheckBox(BRect(5, bounds.bottom - 26, 200, bounds.bottom - 8), "merge",
                           "Merge into the shown world", nullptr, B_FOLLOW_LEFT | B_FOLLOW_BOTTOM);
    panel->AddChild(fMerge);
  }
}

VelurnFilePanel::~VelurnFilePanel() = default;

bool VelurnFilePanel::ExtensionFilter::Filter(const entry_ref* ref, const struct stat*)
{
  std::string name = ref->name != nullptr ? ref->name : "";
  // Only the text after the last dot counts: "lamp.v2.NFF" gives "nff".
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos)
    return false;
  std::string extension = lower(name.substr(dot + 1));
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

void VelurnFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
  // Without a "panel" view there is no box, and the field is added as false.
  message->AddBool(kMergeModelField, fMerge != nullptr && fMerge->Value() != B_CONTROL_OFF);
  BFilePanel::SendMessage(target, message);
}
