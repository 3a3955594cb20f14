/*
 * Fills the material, texture, image, sampler and light parts of a Document, as steps called by
 * ReadDocument. Materials refer to textures, and textures to images and samplers, before those are
 * read, so these references are bounded by counts from the JSON. Images need the buffer views
 * already in place, and lights must be read before the nodes that name them. Properties that are
 * not kept are often still read, so that a fault in them ends the load.
 */
#include "addons/gltf/GltfJsonAt.h"

namespace gltf {

namespace {

// Returns a reference with texture -1 when the property is absent. Once it is present, its index
// is read and must name a texture.
TextureRef ReadTextureRef(const At& a, uint64 textures)
{
  TextureRef ref;
  if (!a.Exists())
    return ref;
  ref.texture = a["index"].Index(textures, "textures");
  // These three are read for their checks alone, and the values are dropped. Scale and strength
  // belong to particular kinds of map, but the same test serves all of them.
  UnsignedOr(a["texCoord"], 0);
  NumberOr(a["scale"], 1);
  NumberOr(a["strength"], 1);
  At transform = Extension(a, "KHR_texture_transform");
  // Parts that are not given keep the defaults of TextureTransform, offset 0, scale 1 and rotation
  // 0, which leave the coordinates unchanged.
  if (transform.Exists()) {
    TextureTransform& t = ref.transform;
    if (transform["offset"].Exists()) {
      auto o = transform["offset"].Numbers<2>();
      t.offset[0] = o[0];
      t.offset[1] = o[1];
    }
    if (transform["scale"].Exists()) {
      auto s = transform["scale"].Numbers<2>();
      t.scale[0] = s[0];
      t.scale[1] = s[1];
    }
    t.rotation = NumberOr(transform["rotation"], 0);
  }
  return ref;
}

}  // namespace

// Values that are not given keep the defaults set in Material, or the same ones passed to
// NumberOr.
void ReadMaterials(const JsonText& json, Document& doc)
{
  uint64 textures = CountOf(json, "textures");
  ForEachElement(json, "materials", [&](const At& a) {
    Material& m = doc.materials.emplace_back();
    m.at = a.Where();
    m.name = TextOr(a["name"]);
    At pbr = a["pbrMetallicRoughness"];
    if (pbr.Exists()) {
      if (pbr["baseColorFactor"].Exists())
        m.baseColor = pbr["baseColorFactor"].Numbers<4>();
      m.baseTexture = ReadTextureRef(pbr["baseColorTexture"], textures);
      m.metallic = NumberOr(pbr["metallicFactor"], 1);
      m.roughness = NumberOr(pbr["roughnessFactor"], 1);
    }
    // The older specular-glossiness model: its diffuse stands for the base.
    At glossy = Extension(a, "KHR_materials_pbrSpecularGlossiness");
    // Comes after the metallic-roughness block so that it wins when a material has both. A missing
    // diffuseFactor keeps the base color read above, but a missing diffuseTexture still replaces
    // the base texture with none. Glossiness is turned round into roughness: 0.75 gives 0.25, and
    // a missing one counts as 1 and gives 0.
    if (glossy.Exists()) {
      if (glossy["diffuseFactor"].Exists())
        m.baseColor = glossy["diffuseFactor"].Numbers<4>();
      m.baseTexture = ReadTextureRef(glossy["diffuseTexture"], textures);
      m.metallic = 0;
      m.roughness = 1 - NumberOr(glossy["glossinessFactor"], 1);
    }
    // The maps the scene does not take are checked all the same.
    ReadTextureRef(a["normalTexture"], textures);
    ReadTextureRef(a["occlusionTexture"], textures);
    ReadTextureRef(a["emissiveTexture"], textures);
    // This map sits inside the pbrMetallicRoughness object, so it can be looked up only when that
    // object exists.
    if (pbr.Exists())
      ReadTextureRef(pbr["metallicRoughnessTexture"], textures);
    if (a["emissiveFactor"].Exists())
      m.emissive = a["emissiveFactor"].Numbers<3>();
    At strength = Extension(a, "KHR_materials_emissive_strength");
    if (strength.Exists())
      m.emissiveStrength = NumberOr(strength["emissiveStrength"], 1);
    // The extension's presence is the whole signal; nothing inside it is read.
    m.unlit = Extension(a, "KHR_materials_unlit").Exists();
    std::string alpha = TextOr(a["alphaMode"], "OPAQUE");
    if (alpha == "OPAQUE")
      m.alphaMode = Material::Alpha::kOpaque;
    else if (alpha == "MASK")
      m.alphaMode = Material::Alpha::kMask;
    else if (alpha == "BLEND")
      m.alphaMode = Material::Alpha::kBlend;
    else
      a["alphaMode"].Expected("OPAQUE, MASK or BLEND");
    // Read in every alpha mode, so a cutoff on an opaque material is kept too, and alphaMode tells
    // whether it applies.
    m.alphaCutoff = NumberOr(a["alphaCutoff"], 0.5);
    m.doubleSided = a["doubleSided"].Exists() && a["doubleSided"].Boolean();
  });
}

// Reads three lists in one go. Textures come first and so use counts from the JSON for the images
// and samplers that follow.
void ReadTextures(const JsonText& json, Document& doc)
{
  uint64 images = CountOf(json, "images");
  uint64 samplers = CountOf(json, "samplers");
  ForEachElement(json, "textures", [&](const At& a) {
    Texture& t = doc.textures.emplace_back();
    t.source = RefOr(a["source"], images, "images");
    t.sampler = RefOr(a["sampler"], samplers, "samplers");
    // An image of a newer kind stands in an extension, the plain one (if
    // any) being its fallback.
    At extensions = a["extensions"];
    // Looked at only when the texture has no plain source. The first extension object with a
    // "source" member supplies the image, whatever the extension's name, and the break leaves any
    // others unread.
    if (t.source < 0 && extensions.Exists()) {
      extensions.RequireObject();
      for (const auto& [name, value] : extensions.Value().items()) {
        At source = At(value, extensions.Path() + "." + name, a.Offset());
        if (value.is_object() && value.contains("source")) {
          t.source = source["source"].Index(images, "images");
          break;
        }
      }
    }
  });
  ForEachElement(json, "images", [&](const At& a) {
    Image& i = doc.images.emplace_back();
    i.at = a.Where();
    if (a["uri"].Exists())
      i.uri = a["uri"].Text();
    i.bufferView = RefOr(a["bufferView"], doc.bufferViews.size(), "buffer views");
  });
  ForEachElement(json, "samplers", [&](const At& a) {
    Sampler& s = doc.samplers.emplace_back();
    s.wrapS = uint32(UnsignedOr(a["wrapS"], kRepeat));
    s.wrapT = uint32(UnsignedOr(a["wrapT"], kRepeat));
  });
}

// The lights lie inside a root extension and not in a top-level list, so they are walked by hand.
// Without the extension doc.lights stays empty, and a node that names a light then fails its index
// check.
void ReadLights(const JsonText& json, Document& doc)
{
  auto extensions = json.root.find("extensions");
  if (extensions == json.root.end())
    return;
  At root(json.root, "", json.OffsetOf("extensions", UINT64_MAX));
  At lights = Extension(root, "KHR_lights_punctual");
  if (!lights.Exists())
    return;
  At list = lights["lights"];
  size_t n = list.ArraySize();
  for (size_t i = 0; i < n; i++) {
    At a = list.Element(i);
    Light& l = doc.lights.emplace_back();
    l.at = a.Where();
    l.name = TextOr(a["name"]);
    std::string type = a["type"].Text();
    if (type == "directional")
      l.type = LightType::kDirectional;
    else if (type == "point")
      l.type = LightType::kPoint;
    else if (type == "spot")
      l.type = LightType::kSpot;
    else
      a["type"].Expected("directional, point or spot");
    if (a["color"].Exists())
      l.color = a["color"].Numbers<3>();
    l.intensity = NumberOr(a["intensity"], 1);
    // Cone angles are read for spot lights only. A missing outer angle falls back to the value the
    // field already holds, so its default is written in one place, in Light.
    if (l.type == LightType::kSpot && a["spot"].Exists()) {
      l.innerCone = NumberOr(a["spot"]["innerConeAngle"], 0);
      l.outerCone = NumberOr(a["spot"]["outerConeAngle"], l.outerCone);
    }
  }
}

}  // namespace gltf
