/*
 * Keeps three hash maps over the materials handed to Add, so a search by exact colour values
 * returns the lowest list position directly. Positions are counted by the index itself, starting
 * at 0 after Clear, so they fit the scene's list only if its materials are added in the same order
 * with none left out. A material's specular colour and opacity are part of its keys, which is why
 * they change through the setters here.
 */
#include "addons/iob/IobMaterialIndex.h"

#include "lib/sorvane/pMaterial.h"

#include <cstring>

namespace {

// Equal floats give equal bits: -0 is made +0 first.
uint32 BitsOf(float value)
{
  value += 0.0f;
  uint32 bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

void IobMaterialIndex::Clear()
{
  fPositions.clear();
  fByDiffuse.clear();
  fBySpecular.clear();
  fByOpacity.clear();
}

size_t IobMaterialIndex::KeyHash::operator()(const Key& key) const
{
  // Multiplying only carries upward, and round floats such as 0.5 and 1.0 have equal low bits, so
  // the last step folds high bits down to where tables pick their buckets.
  uint64 h = 1469598103934665603ull;
  for (uint32 bits : key.bits)
    h = (h ^ bits) * 1099511628211ull;
  return size_t(h ^ (h >> 29));
}

IobMaterialIndex::Key IobMaterialIndex::KeyOf(const pSpectra& diffuse)
{
  Key key;
  key.bits[0] = BitsOf(diffuse.r);
  key.bits[1] = BitsOf(diffuse.g);
  key.bits[2] = BitsOf(diffuse.b);
  return key;
}

IobMaterialIndex::Key IobMaterialIndex::KeyOf(const pSpectra& diffuse, const pSpectra& specular)
{
  Key key = KeyOf(diffuse);
  key.bits[3] = BitsOf(specular.r);
  key.bits[4] = BitsOf(specular.g);
  key.bits[5] = BitsOf(specular.b);
  return key;
}

// Slots 0-2 hold diffuse, 3-5 specular and 6 opacity. A diffuse-only key has the same bits as a
// full key with black specular and opacity 0, so each kind of key needs its own map.
IobMaterialIndex::Key IobMaterialIndex::KeyOf(const pSpectra& diffuse, const pSpectra& specular,
                                              float opacity)
{
  Key key = KeyOf(diffuse, specular);
  key.bits[6] = BitsOf(opacity);
  return key;
}

void IobMaterialIndex::Add(pMaterial* material)
{
  int32 position = int32(fPositions.size());
  fPositions.emplace(material, position);
  // Diffuse colours never change after creation: the first one stays first.
  fByDiffuse.emplace(KeyOf(material->diffuse), position);
  Insert(material, position);
}

// The sets are ordered, so a material that comes back under a key takes its old rank again rather
// than the last one.
void IobMaterialIndex::Insert(pMaterial* material, int32 position)
{
  fBySpecular[KeyOf(material->diffuse, material->specular)].insert(position);
  fByOpacity[KeyOf(material->diffuse, material->specular, material->opacity)].insert(position);
}

// Finds the sets from the material's present values, so it must run before those values are
// changed. A set may be left empty, which FirstIn treats as no match.
void IobMaterialIndex::Remove(pMaterial* material, int32 position)
{
  fBySpecular[KeyOf(material->diffuse, material->specular)].erase(position);
  fByOpacity[KeyOf(material->diffuse, material->specular, material->opacity)].erase(position);
}

// Takes the position out under the old keys, writes the value, then files it under the new ones. A
// material that was never added just gets the value.
void IobMaterialIndex::SetSpecular(pMaterial* material, const pSpectra& specular)
{
  auto found = fPositions.find(material);
  if (found == fPositions.end()) {
    material->specular = specular;
    return;
  }
  Remove(material, found->second);
  material->specular = specular;
  Insert(material, found->second);
}

void IobMaterialIndex::SetOpacity(pMaterial* material, float opacity)
{
  auto found = fPositions.find(material);
  if (found == fPositions.end()) {
    material->opacity = opacity;
    return;
  }
  Remove(material, found->second);
  material->opacity = opacity;
  Insert(material, found->second);
}

int32 IobMaterialIndex::FirstIn(const Map<std::set<int32>>& map, const Key& key)
{
  auto found = map.find(key);
  if (found == map.end() || found->second.empty())
    return -1;
  return *found->second.begin();
}

int32 IobMaterialIndex::First(const pSpectra& diffuse) const
{
  auto found = fByDiffuse.find(KeyOf(diffuse));
  return found == fByDiffuse.end() ? -1 : found->second;
}

int32 IobMaterialIndex::First(const pSpectra& diffuse, const pSpectra& specular) const
{
  return FirstIn(fBySpecular, KeyOf(diffuse, specular));
}

int32 IobMaterialIndex::First(const pSpectra& diffuse, const pSpectra& specular,
                              float opacity) const
{
  return FirstIn(fByOpacity, KeyOf(diffuse, specular, opacity));
}
