#pragma once

#include "platform/kernel/image.h"

#include <memory>

// A loaded add-on image, unloaded when its last holder lets go: the add-on's
// list item holds it, and so does every loader while it owns a parser made
// by the add-on, whose code must stay mapped until the parser is deleted.
class AddOnImage {
public:
  explicit AddOnImage(image_id image) : fImage(image) {}
  ~AddOnImage() { unload_add_on(fImage); }

  AddOnImage(const AddOnImage&) = delete;
  AddOnImage& operator=(const AddOnImage&) = delete;

  image_id Id() const { return fImage; }

private:
  image_id fImage;
};

typedef std::shared_ptr<AddOnImage> AddOnImageUse;
