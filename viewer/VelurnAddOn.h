#pragma once

#include "viewer/AddOnInfo.h"

// A reader add-on: an image that publishes the four reader symbols.
class VelurnAddOn : public AddOnInfo {
public:
  VelurnAddOn(const char* text, uint32 outlineLevel, bool expanded);
  virtual ~VelurnAddOn();

  // Loads the image and binds its symbols; the row then shows the file name.
  bool Load(const char* path) override;
};
