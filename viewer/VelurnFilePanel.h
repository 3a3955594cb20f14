#pragma once

#include "platform/interface/FilePanel.h"

#include <string>
#include <vector>

class BCheckBox;

// The file panel of Open...: lists the files of the readers' extensions and
// offers to merge the chosen files into the shown world.
class VelurnFilePanel : public BFilePanel {
public:
  explicit VelurnFilePanel(const std::vector<std::string>& extensions);
  virtual ~VelurnFilePanel();

  void SendMessage(const BMessenger* target, BMessage* message) override;

private:
  class ExtensionFilter : public BRefFilter {
  public:
    bool Filter(const entry_ref* ref, const struct stat* st) override;
    std::vector<std::string> extensions;
  };

  ExtensionFilter fFilter;
  BCheckBox* fMerge = nullptr;
};
