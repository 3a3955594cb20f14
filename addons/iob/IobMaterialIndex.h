#pragma once

#include "lib/sorvane/FloatColor.h"
#include "platform/support/SupportDefs.h"

#include <array>
#include <set>
#include <unordered_map>

class pMaterial;

// Where the Imagine reader's find-or-create searches look: the scene's
// materials by diffuse colour, by diffuse and specular colour, and by those
// and the opacity, each key keeping the list positions of its materials in
// order. The first match is then a lookup, not a walk over every material,
// so files with many per-face colours still load in linear time.
// Values compare exactly, as the searches do.
class IobMaterialIndex {
public:
  void Clear();
  // A material just appended to the scene; its values are indexed as they
  // are now.
  void Add(pMaterial* material);
  // Every later change of a material's specular colour or opacity goes
  // through these, so the index follows it.
  void SetSpecular(pMaterial* material, const pSpectra& specular);
  void SetOpacity(pMaterial* material, float opacity);

  // List positions of the first match, -1 when there is none.
  int32 First(const pSpectra& diffuse) const;
  int32 First(const pSpectra& diffuse, const pSpectra& specular) const;
  int32 First(const pSpectra& diffuse, const pSpectra& specular, float opacity) const;

private:
  // The bits of the values compared; unused slots stay 0.
  struct Key {
    std::array<uint32, 7> bits{};
    bool operator==(const Key& other) const { return bits == other.bits; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  template <class Value>
  using Map = std::unordered_map<Key, Value, KeyHash>;

  static Key KeyOf(const pSpectra& diffuse);
  static Key KeyOf(const pSpectra& diffuse, const pSpectra& specular);
  static Key KeyOf(const pSpectra& diffuse, const pSpectra& specular, float opacity);
  static int32 FirstIn(const Map<std::set<int32>>& map, const Key& key);
  void Remove(pMaterial* material, int32 position);
  void Insert(pMaterial* material, int32 position);

  std::unordered_map<const pMaterial*, int32> fPositions;
  Map<int32> fByDiffuse;
  Map<std::set<int32>> fBySpecular;
  Map<std::set<int32>> fByOpacity;
};
