#pragma once

#include "viewer/render/TextureImage.h"

#include "addons/contract/SiblingFile.h"
#include "platform/storage/Entry.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct pTextureMap;

// A texture name as a model gives it, made into one to look up beside the
// model: Windows separators become '/', and a name that is absolute (a
// leading '/', a drive or volume such as "C:" or "Images:") or climbs out
// with ".." is cut to its last component, as files carried over from other
// machines need.
std::string TextureLookupName(const char* name);

// The texture's file beside the model: the name as a relative path first,
// then its last component alone; letter case aside when the exact name is
// missing.
SiblingFile FindTextureFile(const entry_ref& model, const char* name);

struct TextureLoad {
  std::unique_ptr<TextureImage> image;
  // "texture 'x.png' of material 'm': not found", or why it is not drawn.
  std::string error;
};

// Finds, reads and decodes a material's texture.
TextureLoad LoadTexture(const entry_ref& model, const char* name, const char* material,
                        const TextureLimits& limits);
// Decodes an image the model's file carries; the name only names it.
TextureLoad DecodeCarriedTexture(const std::vector<uint8>& bytes, const char* name,
                                 const char* material, const TextureLimits& limits);

// The decoded textures of one world, by name, or by the image a material
// carries: each is found and decoded the first time a face asks for it, and
// a missing or broken one is reported once, with one line, and drawn
// untextured after that. Safe to use from several threads.
class TextureCache {
public:
  // Lines go to report; by default to the standard error output.
  explicit TextureCache(const entry_ref& model, TextureLimits limits = {},
                        std::function<void(const std::string&)> report = {});

  // Null when the texture cannot be drawn. The image stays with the cache
  // until Forget.
  const TextureImage* Get(const char* name, const char* material);
  // The map's carried image when it has one, else its named file.
  const TextureImage* Get(const pTextureMap& map, const char* material);
  // The GL's largest texture, for the images decoded after this call.
  void SetMaxTextureSize(int32 size);
  // Everything decoded or found missing goes: the model was read again.
  // Images handed out before are freed.
  void Forget();

private:
  struct Entry {
    // Kept so that its address names no other image while it is a key.
    std::shared_ptr<const std::vector<uint8>> carried;
    std::unique_ptr<TextureImage> image;
  };

  using Key = std::pair<std::string, const void*>;
  // Decodes with `load` unless the images kept already take all they may,
  // and keeps what it gives within that.
  const TextureImage* Load(Key key, std::shared_ptr<const std::vector<uint8>> carried,
                           const char* name, const char* material,
                           const std::function<TextureLoad()>& load);

  entry_ref fModel;
  TextureLimits fLimits;
  int64 fKeptBytes = 0;
  std::function<void(const std::string&)> fReport;
  std::mutex fMutex;
  std::map<Key, Entry> fImages;
};
