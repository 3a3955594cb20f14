#include "addons/gltf/ParserGltf.h"

#include "addons/gltf/GltfUri.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// glTF's factors are linear; the viewer's colours are shown as they are,
// so they go in as the sRGB a picture of the model would hold.
float Srgb(double linear)
{
  double c = std::clamp(linear, 0.0, 1.0);
  return float(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

pSpectra SrgbOf(double r, double g, double b)
{
  return pSpectra(Srgb(r), Srgb(g), Srgb(b));
}

// The metal-and-roughness model in the fixed-function terms: the base
// colour is the diffuse (and ambient) colour; smoother surfaces get a
// sharper, stronger highlight, coloured by the base as they are metallic;
// the emissive colour is the emission; the alpha mode decides the opacity.
// A glowing part is seen in its glow unlit too: its colour is the brighter
// of its base and its emission.
void SetUp(pMaterial* m, const gltf::Material& g, const double* base, double alpha)
{
  double e = std::max(g.emissiveStrength, 0.0);
  m->emission = SrgbOf(g.emissive[0] * e, g.emissive[1] * e, g.emissive[2] * e);
  pSpectra colour = SrgbOf(base[0], base[1], base[2]);
  colour.Set(std::max(colour.r, m->emission.r), std::max(colour.g, m->emission.g),
             std::max(colour.b, m->emission.b));
  double gloss = 1 - std::clamp(g.roughness, 0.0, 1.0);
  double metal = std::clamp(g.metallic, 0.0, 1.0);
  m->SetAmbientAndDiffuse(colour);
  auto highlight = [&](float c) { return float(gloss * (0.04 * (1 - metal) + c * metal)); };
  m->specular.Set(highlight(colour.r), highlight(colour.g), highlight(colour.b));
  m->shininess = float(128 * gloss * gloss);
  switch (g.alphaMode) {
    case gltf::Material::Alpha::kOpaque:
      m->opacity = 1;
      break;
    case gltf::Material::Alpha::kMask:
      m->opacity = alpha >= g.alphaCutoff ? 1 : 0;
      break;
    case gltf::Material::Alpha::kBlend:
      m->opacity = float(std::clamp(alpha, 0.0, 1.0));
      break;
  }
  m->doubleSided = g.doubleSided;
  // Unlit: the colour with no highlight.
  if (g.unlit) {
    m->specular.Set(0, 0, 0);
    m->shininess = 0;
  }
}

std::string NameOf(const gltf::Material& g, gltf::Ref index)
{
  return g.name.empty() ? "material " + std::to_string(index) : g.name;
}

}  // namespace

// The bytes of an image the file holds, or null for one it names; what all
// images take is held to the load limit.
std::shared_ptr<const std::vector<uint8>> ParserGltf::HeldImage(Model& model, gltf::Ref index)
{
  auto found = model.images.find(index);
  if (found != model.images.end())
    return found->second;
  const gltf::Image& image = model.doc.images[size_t(index)];
  std::shared_ptr<std::vector<uint8>> bytes;
  if (image.bufferView >= 0) {
    gltf::Bytes view = model.data->View(uint32(image.bufferView));
    bytes = std::make_shared<std::vector<uint8>>(view.data, view.data + view.size);
  } else if (image.uri && gltf::IsDataUri(*image.uri)) {
    bytes = std::make_shared<std::vector<uint8>>();
    std::string why;
    if (!gltf::DecodeDataUri(*image.uri, *bytes, why))
      gltf::Fail(image.at.offset, image.at.path + ".uri: " + why);
  }
  if (bytes) {
    model.imageBytes += bytes->size();
    if (model.imageBytes > LoadLimit())
      gltf::Fail(image.at.offset,
                 image.at.path + ": the images take more than the load limit of "
                     + std::to_string(LoadLimit() >> 20) + " MB (VELURN_LOAD_LIMIT_MB)",
                 QEV_ERR_NO_MEMORY);
  }
  return model.images[index] = bytes;
}

// glTF's default: white and fully rough.
pMaterial* ParserGltf::MaterialFor(Model& model, gltf::Ref index)
{
  if (index < 0) {
    if (model.defaultMaterial == nullptr) {
      pMaterial* m = NewMaterial("default material");
      m->SetAmbientAndDiffuse(pSpectra(1, 1, 1));
      m->specular.Set(0, 0, 0);
      m->shininess = 0;
      model.defaultMaterial = m;
    }
    return model.defaultMaterial;
  }
  if (model.materials.empty())
    model.materials.assign(model.doc.materials.size(), nullptr);
  pMaterial*& made = model.materials[size_t(index)];
  if (made == nullptr) {
    const gltf::Material& g = model.doc.materials[size_t(index)];
    made = NewMaterial(NameOf(g, index).c_str());
    SetUp(made, g, g.baseColor.data(), g.baseColor[3]);
    SetTexture(model, made, g.baseTexture);
  }
  return made;
}

// Vertex colours multiply the base colour; faces take the mean of their
// corners', one material for each colour (to 5 bits a channel).
pMaterial* ParserGltf::ColouredMaterial(Model& model, gltf::Ref index, const float* rgba)
{
  uint32 key = 0;
  for (int c = 0; c < 4; c++)
    key = key << 5 | uint32(std::lround(std::clamp(rgba[c], 0.0f, 1.0f) * 31));
  pMaterial*& made = model.coloured[{index, key}];
  if (made != nullptr)
    return made;
  static const gltf::Material plain;
  const gltf::Material& g = index < 0 ? plain : model.doc.materials[size_t(index)];
  double base[4];
  for (int c = 0; c < 4; c++)
    base[c] = g.baseColor[size_t(c)] * double((key >> (5 * (3 - c))) & 31) / 31;
  char suffix[32];
  auto level = [key](int c) { return ((key >> (5 * (3 - c))) & 31) * 255 / 31; };
  std::snprintf(suffix, sizeof(suffix), " colour %02x%02x%02x%02x", level(0), level(1), level(2),
                level(3));
  std::string name = (index < 0 ? std::string("default material") : NameOf(g, index)) + suffix;
  made = NewMaterial(name.c_str());
  SetUp(made, g, base, base[3]);
  if (index < 0)
    made->specular.Set(0, 0, 0);
  SetTexture(model, made, g.baseTexture);
  return made;
}

// The base colour texture's image, by the name the file gives it; an image
// held in the file (a buffer view or a data URI) is named "image <index>"
// and comes with its bytes.
// KHR_texture_transform works in glTF's terms, t running down: it goes into
// the scene's, t running up, as the same rotation and scale about another
// offset.
void ParserGltf::SetTexture(Model& model, pMaterial* m, const gltf::TextureRef& ref)
{
  if (ref.texture < 0)
    return;
  const gltf::Texture& texture = model.doc.textures[size_t(ref.texture)];
  if (texture.source < 0)
    return;
  const gltf::Image& image = model.doc.images[size_t(texture.source)];
  std::string name = image.uri && !gltf::IsDataUri(*image.uri)
                         ? gltf::DecodePercents(*image.uri)
                         : "image " + std::to_string(texture.source);
  m->SetTextureName(name.c_str());
  m->texture.data = HeldImage(model, texture.source);
  if (texture.sampler >= 0) {
    const gltf::Sampler& s = model.doc.samplers[size_t(texture.sampler)];
    m->texture.repeatS = s.wrapS != gltf::kClampToEdge;
    m->texture.repeatT = s.wrapT != gltf::kClampToEdge;
  }
  const gltf::TextureTransform& t = ref.transform;
  m->texture.scale[0] = float(t.scale[0]);
  m->texture.scale[1] = float(t.scale[1]);
  m->texture.rotation = float(t.rotation);
  m->texture.offset[0] = float(t.offset[0] + std::sin(t.rotation) * t.scale[1]);
  m->texture.offset[1] = float(1 - t.offset[1] - std::cos(t.rotation) * t.scale[1]);
}
