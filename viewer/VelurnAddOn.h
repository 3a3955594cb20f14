#pragma once

#include "viewer/lists/LoiItem.h"

class ReaderModule;

// A row of the add-ons list: the file name of a listed reader.
class VelurnAddOn : public LoiItem {
public:
  explicit VelurnAddOn(const ReaderModule& module);
  virtual ~VelurnAddOn();
};
