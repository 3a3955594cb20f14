/*
 * Maps a material's texture to a GL name: the first request fetches the image from the source and
 * uploads it, later ones are answered from fNames until Clear empties it.
 */
#include "viewer/render/ViewTextures.h"

#include "lib/sorvane/pMaterial.h"
#include "viewer/render/TextureCache.h"
#include "viewer/render/TextureUpload.h"

#include <GL/gl.h>

#include <algorithm>

void ViewTextures::SetSource(TextureCache* source)
{
  if (source == fSource)
    return;
  // Keys do not name their source, so entries of the old one would answer for the new.
  Clear();
  fSource = source;
  if (fSource == nullptr)
    return;
  if (fMaxSize == 0)
    fMaxSize = MaxTextureSize();
  // Images are decoded no larger than GL takes, nor than the default bound
  // on what a decoded image may hold.
  if (fMaxSize > 0)
    fSource->SetMaxTextureSize(std::min(fMaxSize, TextureLimits().maxTextureSize));
}

uint32 ViewTextures::Find(const pMaterial& material)
{
  const pTextureMap& map = material.texture;
  if (fSource == nullptr || (map.name == nullptr && !map.data))
    return 0;
  Key key{map.name != nullptr ? map.name : "", map.data.get(), map.repeatS, map.repeatT};
  auto found = fNames.find(key);
  if (found != fNames.end())
    return found->second;
  uint32 texture = 0;
  if (const TextureImage* image = fSource->Get(map, material.name))
    texture = UploadTexture(*image, map, fMaxSize);
  // A 0 is stored too: a failed image is not asked for again before Clear.
  fNames.emplace(std::move(key), texture);
  return texture;
}

void ViewTextures::Clear()
{
  for (const auto& [key, name] : fNames) {
    if (name != 0) {
      GLuint texture = name;
      glDeleteTextures(1, &texture);
    }
  }
  fNames.clear();
}
