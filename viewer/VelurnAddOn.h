#pragma once

#include "addons/contract/Addon.h"
#include "viewer/AddOnInfo.h"

// A reader add-on: an image that publishes the four reader symbols.
class VelurnAddOn : public AddOnInfo {
public:
  VelurnAddOn(const char* text, uint32 outlineLevel, bool expanded);
  virtual ~VelurnAddOn();

  // Loads the image and binds its symbols; the row then shows the file name.
  bool Load(const char* path) override;
  velurn_instantiate_parser InstantiateParser() const { return instantiateParser; }
  // Kept as the add-on publishes them; the viewer does not show them.
  const char* HandlerName() const { return handlerName; }
  const char* HandlerInfo() const { return handlerInfo; }
  const int32* HandlerVersion() const { return handlerVersion; }

private:
  const char* handlerName = nullptr;
  const char* handlerInfo = nullptr;
  const int32* handlerVersion = nullptr;
  velurn_instantiate_parser instantiateParser = nullptr;
};
