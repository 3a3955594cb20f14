#pragma once

#include "platform/support/SupportDefs.h"

#include <map>
#include <string>

class TextureCache;
class pMaterial;

// The GL textures of the world one view shows, made from the world's
// decoded images the first time a face asks for one. They belong to the
// view's context: every call needs it current (the view's GL locked), and
// Clear runs before the world goes or the context does.
class ViewTextures {
public:
  ViewTextures() = default;
  ~ViewTextures() = default;
  ViewTextures(const ViewTextures&) = delete;
  ViewTextures& operator=(const ViewTextures&) = delete;

  // Where the images come from from now on (null: nothing is textured);
  // the textures made from another source are deleted.
  void SetSource(TextureCache* source);
  TextureCache* Source() const { return fSource; }
  // The texture of a material's map, 0 for none: no map, an image missing,
  // broken or refused by GL (each reported once, by the cache).
  uint32 Find(const pMaterial& material);
  // Deletes every texture made.
  void Clear();
  int32 Count() const { return int32(fNames.size()); }

private:
  // An image is one texture per wrap mode: two maps may share the image
  // and not the wrapping.
  struct Key {
    std::string name;
    const void* carried;
    bool repeatS;
    bool repeatT;

    auto operator<=>(const Key&) const = default;
  };

  TextureCache* fSource = nullptr;
  int32 fMaxSize = 0;
  std::map<Key, uint32> fNames;
};
