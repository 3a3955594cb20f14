/*
 * Turns a parsed glTF JSON tree into a Document, checking types, ranges and references while it
 * copies. ReadDocument drives the work: the version first, then the extension lists, then one
 * reader per kind of element. Each reader appends to its own vector in doc, so an index in the
 * file serves as an index there. Order matters, because many references are bounded by the size of
 * a vector filled earlier, and those that point forward by a count taken from the JSON. The first
 * fault ends the read through Wrong or Expected, so the code after such a call relies on the value
 * being good.
 */
#include "addons/gltf/GltfDocument.h"

#include "addons/gltf/GltfJsonAt.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gltf {

namespace {

// glTF 2.0 keeps its lists in arrays; 1.0 kept them in objects by name.
bool LooksLikeVersion1(const Json& root)
{
  // One list kept as an object is enough to decide. A file with none of these lists, or with
  // arrays in their place, is not taken for 1.0.
  for (const char* key : {"meshes", "accessors", "bufferViews", "buffers", "nodes", "scenes"}) {
    auto found = root.find(key);
    if (found != root.end() && found->is_object())
      return true;
  }
  return false;
}

// Passes a version text that starts with "2.", so "2.0" and "2.1" are read while "2" and "20.0"
// are refused. The 1.0 cases are told apart first only to give them their own message.
void ReadAsset(const JsonText& json, const At& root)
{
  At asset = root["asset"];
  if (!asset.Exists()) {
    // With no asset object there is no version to look at, so the shape of the lists is the only
    // sign left of a 1.0 file.
    if (LooksLikeVersion1(json.root))
      root.Wrong("glTF 1.0 is not read");
    asset.Expected("the asset object with the glTF version");
  }
  At version = asset["version"];
  // Versions before 2.0 wrote numbers too.
  if (version.Value().is_number() && version.Value().get<double>() < 2)
    version.Wrong("glTF 1.0 is not read");
  std::string text = version.Text();
  // rfind from position 0 can match only at the start of the text, so the "1." inside "2.1.0" does
  // not count as version 1.
  if (text.rfind("1.", 0) == 0 || text.rfind("0.", 0) == 0 || text == "1")
    version.Wrong("glTF 1.0 is not read");
  if (text.rfind("2.", 0) != 0)
    version.Expected("the glTF version 2.x");
  // A separate test from the version: a file may state version 2.1 and pass as long as its minimum
  // is absent or exactly "2.0".
  At least = asset["minVersion"];
  if (least.Exists() && least.Text() != "2.0")
    least.Expected("a minimum version of 2.0");
}

// A missing list gives an empty vector, so a file that names no extensions passes the later checks
// on them without a special case.
std::vector<std::string> Names(const At& list)
{
  std::vector<std::string> names;
  if (!list.Exists())
    return names;
  size_t n = list.ArraySize();
  for (size_t i = 0; i < n; i++)
    names.push_back(list.Element(i).Text());
  return names;
}

// Records what each buffer claims to be and loads nothing. A missing uri leaves the optional
// empty, which keeps it distinct from a uri that is given.
void ReadBuffers(const JsonText& json, Document& doc)
{
  ForEachElement(json, "buffers", [&](const At& a) {
    Buffer& b = doc.buffers.emplace_back();
    b.at = a.Where();
    b.byteLength = a["byteLength"].Unsigned(1);
    if (a["uri"].Exists())
      b.uri = a["uri"].Text();
    // Either name of the extension may mark the buffer as a fallback; if both give the flag, the
    // second one read decides.
    for (const char* name : {"EXT_meshopt_compression", "KHR_meshopt_compression"}) {
      At meshopt = Extension(a, name);
      if (meshopt.Exists() && meshopt["fallback"].Exists())
        b.fallback = meshopt["fallback"].Boolean();
    }
  });
}

// Reads the compressed source of a buffer view. Only the buffer's index is checked against the
// document here, not whether the byte range fits in that buffer; Data checks ranges before it
// reads them. The stride, count, mode and filter are tested together at the end, since which
// strides and filters are valid depends on the mode.
MeshoptSource ReadMeshopt(const At& m, uint64 buffers)
{
  MeshoptSource s;
  s.buffer = m["buffer"].Index(buffers, "buffers");
  s.byteOffset = UnsignedOr(m["byteOffset"], 0);
  s.byteLength = m["byteLength"].Unsigned(1);
  s.byteStride = uint32(m["byteStride"].Unsigned(1, 256));
  s.count = m["count"].Unsigned(1);
  std::string mode = m["mode"].Text();
  if (mode == "ATTRIBUTES")
    s.mode = MeshoptMode::kAttributes;
  else if (mode == "TRIANGLES")
    s.mode = MeshoptMode::kTriangles;
  else if (mode == "INDICES")
    s.mode = MeshoptMode::kIndices;
  else
    m["mode"].Expected("ATTRIBUTES, TRIANGLES or INDICES");
  // No filter given means the same as an explicit "NONE".
  std::string filter = TextOr(m["filter"], "NONE");
  if (filter == "NONE")
    s.filter = MeshoptFilter::kNone;
  else if (filter == "OCTAHEDRAL")
    s.filter = MeshoptFilter::kOctahedral;
  else if (filter == "QUATERNION")
    s.filter = MeshoptFilter::kQuaternion;
  else if (filter == "EXPONENTIAL")
    s.filter = MeshoptFilter::kExponential;
  else
    m["filter"].Expected("NONE, OCTAHEDRAL, QUATERNION or EXPONENTIAL");
  // What the decoders take: whole vertices of 4-byte lanes, whole
  // triangles, indices of 16 or 32 bits, and the sizes the filters expect.
  bool indices = s.mode != MeshoptMode::kAttributes;
  // The conditional picks the rule by mode: a stride of 12 is good for attributes but not for
  // indices, and a stride of 2 the other way round.
  if (indices ? s.byteStride != 2 && s.byteStride != 4 : s.byteStride % 4 != 0)
    m["byteStride"].Expected(indices ? "2 or 4 for indices" : "a multiple of 4");
  // In this mode count is the number of indices, not of triangles: 12 makes four triangles, and 10
  // would leave one incomplete.
  if (s.mode == MeshoptMode::kTriangles && s.count % 3 != 0)
    m["count"].Expected("a multiple of 3 for triangles");
  if (s.filter != MeshoptFilter::kNone && indices)
    m["filter"].Expected("NONE for indices");
  // The exponential filter has no rule of its own here, so a stride that is a multiple of 4 is
  // enough for it. A quaternion stride of 4 passes the test above and fails at this one.
  if ((s.filter == MeshoptFilter::kOctahedral && s.byteStride != 4 && s.byteStride != 8)
      || (s.filter == MeshoptFilter::kQuaternion && s.byteStride != 8))
    m["byteStride"].Expected(s.filter == MeshoptFilter::kQuaternion ? "8 for quaternions"
                                                                    : "4 or 8 for octahedral");
  return s;
}

// Needs doc.buffers filled, both to bound the buffer index and to hold the view's range to the
// buffer's stated length.
void ReadBufferViews(const JsonText& json, Document& doc)
{
  ForEachElement(json, "bufferViews", [&](const At& a) {
    BufferView& v = doc.bufferViews.emplace_back();
    v.at = a.Where();
    v.buffer = a["buffer"].Index(doc.buffers.size(), "buffers");
    v.byteOffset = UnsignedOr(a["byteOffset"], 0);
    v.byteLength = a["byteLength"].Unsigned(1);
    // A given stride must lie in 4 to 252. The 0 for a missing one lies outside that range, so it
    // can stand for tightly packed elements without being mistaken for a real stride.
    v.byteStride = uint32(UnsignedOr(a["byteStride"], 0, 4, 252));
    // The offset is tested first so that the subtraction cannot wrap below zero, and subtracting
    // avoids a sum that could overflow. With a 100-byte buffer, offset 60 and length 50, the
    // offset passes, but 50 is more than the 40 bytes left, so the view fails.
    if (v.byteOffset > doc.buffers[v.buffer].byteLength
        || v.byteLength > doc.buffers[v.buffer].byteLength - v.byteOffset)
      a.Wrong("expected a range within buffer " + std::to_string(v.buffer) + "'s "
                  + std::to_string(doc.buffers[v.buffer].byteLength) + " bytes, found bytes "
                  + std::to_string(v.byteOffset) + " to "
                  + std::to_string(v.byteOffset + v.byteLength),
              QEV_ERR_MISMATCH_LENGTH);
    // The view's own range above is checked whether or not it is compressed. If both names are
    // present, the KHR source replaces the EXT one.
    for (const char* name : {"EXT_meshopt_compression", "KHR_meshopt_compression"}) {
      At meshopt = Extension(a, name);
      if (meshopt.Exists())
        v.meshopt = ReadMeshopt(meshopt, doc.buffers.size());
    }
  });
}

// Checks the description of each accessor but not that its elements fit in the view, which is left
// to Data. The view itself is optional, bufferView staying -1 without one.
void ReadAccessors(const JsonText& json, Document& doc)
{
  ForEachElement(json, "accessors", [&](const At& a) {
    Accessor& x = doc.accessors.emplace_back();
    x.at = a.Where();
    x.bufferView = RefOr(a["bufferView"], doc.bufferViews.size(), "buffer views");
    x.byteOffset = UnsignedOr(a["byteOffset"], 0);
    x.componentType = uint32(a["componentType"].Unsigned());
    // A size of 0 marks a component type that is not known. Letting it through would make
    // ElementSize 0.
    if (ComponentSize(x.componentType) == 0)
      a["componentType"].Expected("a component type (5120 to 5126)");
    x.normalized = a["normalized"].Exists() && a["normalized"].Boolean();
    x.count = a["count"].Unsigned(1);
    x.type = a["type"].Text();
    x.components = TypeComponents(x.type.c_str());
    if (x.components == 0)
      a["type"].Expected("SCALAR, VEC2, VEC3, VEC4, MAT2, MAT3 or MAT4");
    // A sparse accessor replaces some elements of the base, so its count runs from 1 to the
    // accessor's own count. The return below ends this element only, not the whole list.
    At sparse = a["sparse"];
    if (!sparse.Exists())
      return;
    Sparse& s = x.sparse.emplace();
    s.count = sparse["count"].Unsigned(1, x.count);
    At indices = sparse["indices"];
    s.indicesView = indices["bufferView"].Index(doc.bufferViews.size(), "buffer views");
    s.indicesOffset = UnsignedOr(indices["byteOffset"], 0);
    s.indicesType = uint32(indices["componentType"].Unsigned());
    // Signed and float types are valid for an accessor but not for these indices, which name the
    // elements to replace.
    if (s.indicesType != kUnsignedByte && s.indicesType != kUnsignedShort
        && s.indicesType != kUnsignedInt)
      indices["componentType"].Expected("an unsigned type for indices (5121, 5123 or 5125)");
    At values = sparse["values"];
    s.valuesView = values["bufferView"].Index(doc.bufferViews.size(), "buffer views");
    s.valuesOffset = UnsignedOr(values["byteOffset"], 0);
  });
}

// Serves both a primitive's attributes and a morph target's. The named fields get -1 when absent,
// and the loop then goes over all the names, so a bad reference fails even in an attribute that is
// not kept.
void ReadAttributes(const At& a, uint64 accessors, Attributes& out)
{
  a.RequireObject();
  out.position = RefOr(a["POSITION"], accessors, "accessors");
  out.normal = RefOr(a["NORMAL"], accessors, "accessors");
  out.texcoord = RefOr(a["TEXCOORD_0"], accessors, "accessors");
  out.color = RefOr(a["COLOR_0"], accessors, "accessors");
  out.joints = RefOr(a["JOINTS_0"], accessors, "accessors");
  out.weights = RefOr(a["WEIGHTS_0"], accessors, "accessors");
  // Every attribute names an accessor, those the scene does not take too;
  // numbered sets count from 0 without a gap.
  for (const auto& [name, value] : a.Value().items()) {
    At(value, a.Path() + "." + name, a.Offset()).Index(accessors, "accessors");
    size_t underscore = name.rfind('_');
    // Skips the numbering rule for names that start with an underscore, such as "_HEAT_3", and for
    // names with no underscore, such as "POSITION".
    if (name[0] == '_' || underscore == std::string::npos || underscore == 0)
      continue;
    std::string set = name.substr(0, underscore);
    if (set != "TEXCOORD" && set != "COLOR" && set != "JOINTS" && set != "WEIGHTS")
      continue;
    int number = std::atoi(name.c_str() + underscore + 1);
    // Looking one number back is enough, because each attribute present gets the same test:
    // TEXCOORD_2 needs TEXCOORD_1, which in turn needs TEXCOORD_0.
    if (number > 0 && !a.Value().contains(set + "_" + std::to_string(number - 1)))
      a.Wrong("expected the attribute " + set + "_" + std::to_string(number - 1) + " before " + name
              + ", found none");
  }
}

// The upper bound keeps a given id within a signed 32-bit value, and -1 can only mean that the id
// is absent.
int64 DracoId(const At& a)
{
  return a.Exists() ? int64(a.Unsigned(0, INT32_MAX)) : -1;
}

// Fills a slot that ReadMeshes has already made. Materials are bounded by the count passed in,
// accessors and buffer views by the vectors in doc, so those must be read first.
void ReadPrimitive(const At& a, Document& doc, uint64 materials, Primitive& p)
{
  p.path = a.Path();
  ReadAttributes(a["attributes"], doc.accessors.size(), p.attributes);
  p.indices = RefOr(a["indices"], doc.accessors.size(), "accessors");
  p.material = RefOr(a["material"], materials, "materials");
  p.mode = uint32(UnsignedOr(a["mode"], kTriangles, kPoints, kTriangleFan));
  At targets = a["targets"];
  if (targets.Exists()) {
    size_t n = targets.ArraySize();
    for (size_t i = 0; i < n; i++) {
      Attributes moved;
      ReadAttributes(targets.Element(i), doc.accessors.size(), moved);
      // Both vectors get an entry for each target, even if it is -1, so the same index means the
      // same target in both and in the order of the file.
      p.targetPositions.push_back(moved.position);
      p.targetNormals.push_back(moved.normal);
    }
  }
  At draco = Extension(a, "KHR_draco_mesh_compression");
  if (draco.Exists()) {
    DracoPrimitive& d = p.draco.emplace();
    d.bufferView = draco["bufferView"].Index(doc.bufferViews.size(), "buffer views");
    // These numbers are ids inside the Draco data, not accessor indices, so they are not bounded
    // by the accessor count. The accessors come from the primitive's ordinary attributes above.
    At ids = draco["attributes"];
    ids.RequireObject();
    d.position = DracoId(ids["POSITION"]);
    d.normal = DracoId(ids["NORMAL"]);
    d.texcoord = DracoId(ids["TEXCOORD_0"]);
    d.color = DracoId(ids["COLOR_0"]);
    d.joints = DracoId(ids["JOINTS_0"]);
    d.weights = DracoId(ids["WEIGHTS_0"]);
  }
}

// A mesh must have at least one primitive. Its default morph weights are copied as they stand,
// without comparing their number to the targets of its primitives.
void ReadMeshes(const JsonText& json, Document& doc)
{
  uint64 materials = CountOf(json, "materials");
  ForEachElement(json, "meshes", [&](const At& a) {
    Mesh& m = doc.meshes.emplace_back();
    m.at = a.Where();
    m.name = TextOr(a["name"]);
    At primitives = a["primitives"];
    size_t n = primitives.ArraySize(1);
    m.primitives.resize(n);
    for (size_t i = 0; i < n; i++)
      ReadPrimitive(primitives.Element(i), doc, materials, m.primitives[i]);
    At weights = a["weights"];
    if (weights.Exists()) {
      size_t w = weights.ArraySize();
      for (size_t i = 0; i < w; i++)
        m.weights.push_back(weights.Element(i).Number());
    }
  });
}

// The node's transform: its matrix, or translation x rotation x scale.
void ReadTransform(const At& a, Node& node)
{
  // A matrix takes precedence: when there is one, translation, rotation and scale are not looked
  // at.
  if (a["matrix"].Exists()) {
    std::array<double, 16> m = a["matrix"].Numbers<16>();
    node.matrix = m;
    return;
  }
  std::array<double, 3> t{0, 0, 0}, s{1, 1, 1};
  std::array<double, 4> q{0, 0, 0, 1};
  if (a["translation"].Exists())
    t = a["translation"].Numbers<3>();
  if (a["rotation"].Exists())
    q = a["rotation"].Numbers<4>();
  if (a["scale"].Exists())
    s = a["scale"].Numbers<3>();
  // Normalizing keeps a rotation of other than unit length from adding a scale. An all-zero
  // quaternion is left alone to avoid dividing by zero, and the formulas below then give the
  // identity.
  double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (length > 0)
    for (double& c : q)
      c /= length;
  double x = q[0], y = q[1], z = q[2], w = q[3];
  // The rotation's columns, each scaled.
  double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                 2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                 2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  // Scaling whole columns applies the scale before the rotation. With the quarter turn above and a
  // scale of (2, 1, 1), the first column becomes (0, 2, 0). The matrix has no initial value, so
  // this loop and the lines after it must set all 16 entries.
  for (int column = 0; column < 3; column++) {
    for (int row = 0; row < 3; row++)
      node.matrix[size_t(column * 4 + row)] = r[column * 3 + row] * s[size_t(column)];
    node.matrix[size_t(column * 4 + 3)] = 0;
  }
  node.matrix[12] = t[0];
  node.matrix[13] = t[1];
  node.matrix[14] = t[2];
  node.matrix[15] = 1;
}

// Runs after meshes, skins, cameras and lights, whose counts bound a node's references.
void ReadNodes(const JsonText& json, Document& doc, uint64 cameras, uint64 lights)
{
  // Children may name nodes further down the list, so they are bounded by the full count and not
  // by doc.nodes, which is still growing.
  uint64 count = CountOf(json, "nodes");
  ForEachElement(json, "nodes", [&](const At& a) {
    Node& node = doc.nodes.emplace_back();
    node.at = a.Where();
    node.name = TextOr(a["name"]);
    At children = a["children"];
    if (children.Exists()) {
      size_t n = children.ArraySize();
      for (size_t i = 0; i < n; i++)
        node.children.push_back(children.Element(i).Index(count, "nodes"));
    }
    node.mesh = RefOr(a["mesh"], doc.meshes.size(), "meshes");
    node.camera = RefOr(a["camera"], cameras, "cameras");
    node.skin = RefOr(a["skin"], doc.skins.size(), "skins");
    At light = Extension(a, "KHR_lights_punctual");
    if (light.Exists())
      node.light = light["light"].Index(lights, "lights");
    ReadTransform(a, node);
    At weights = a["weights"];
    if (weights.Exists()) {
      // Tells a node with its own weights, even an empty list, from one that gives none.
      node.hasWeights = true;
      size_t n = weights.ArraySize();
      for (size_t i = 0; i < n; i++)
        node.weights.push_back(weights.Element(i).Number());
    }
  });
}

// Reads the scenes before the default scene, as that index is checked against doc.scenes. Without
// a default, doc.scene stays -1.
void ReadScenes(const JsonText& json, Document& doc)
{
  ForEachElement(json, "scenes", [&](const At& a) {
    Scene& s = doc.scenes.emplace_back();
    // Checked by itself because a scene without nodes is allowed and returns early.
    a.RequireObject();
    At nodes = a["nodes"];
    if (!nodes.Exists())
      return;
    size_t n = nodes.ArraySize();
    for (size_t i = 0; i < n; i++)
      s.nodes.push_back(nodes.Element(i).Index(doc.nodes.size(), "nodes"));
  });
  At scene = At(json.root, "", json.OffsetOf("scene", 0))["scene"];
  doc.sceneOffset = scene.Offset();
  if (scene.Exists())
    doc.scene = scene.Index(doc.scenes.size(), "scenes");
}

}  // namespace

const char* ComponentName(uint32 type)
{
  switch (type) {
    case kByte:
      return "byte";
    case kUnsignedByte:
      return "unsigned byte";
    case kShort:
      return "short";
    case kUnsignedShort:
      return "unsigned short";
    case kUnsignedInt:
      return "unsigned int";
    case kFloat:
      return "float";
    default:
      return "unknown";
  }
}

// Matches the name exactly, case included, and returns 0 for an unknown one, which ReadAccessors
// turns into a failure. MAT2 and VEC4 both give 4, so the count alone does not tell the types
// apart.
uint32 TypeComponents(const char* type)
{
  struct Entry {
    const char* name;
    uint32 components;
  };
  static const Entry kTypes[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
                                 {"MAT2", 4},   {"MAT3", 9}, {"MAT4", 16}};
  for (const Entry& e : kTypes)
    if (std::strcmp(e.name, type) == 0)
      return e.components;
  return 0;
}

bool Document::Uses(const char* extension) const
{
  for (const std::string& name : extensionsUsed)
    if (name == extension)
      return true;
  return false;
}

// Decides which required extensions let a file through, so a name belongs here only once its data
// is read. An extension that is merely used is not held to this list.
bool IsReadExtension(const std::string& name)
{
  static const char* const kRead[] = {
      "KHR_mesh_quantization",
      "KHR_draco_mesh_compression",
      "EXT_meshopt_compression",
      "KHR_meshopt_compression",
      "KHR_texture_transform",
      "KHR_lights_punctual",
      "KHR_materials_emissive_strength",
      "KHR_materials_unlit",
      "KHR_materials_pbrSpecularGlossiness",
  };
  for (const char* read : kRead)
    if (name == read)
      return true;
  return false;
}

Document ReadDocument(const JsonText& json)
{
  At root(json.root, "", json.base);
  if (!json.root.is_object())
    root.Expected("an object");
  // Comes before the lists so that a 1.0 file fails for its version and not for the type of some
  // list.
  ReadAsset(json, At(json.root, "", json.OffsetOf("asset", UINT64_MAX)));
  Document doc;
  doc.extensionsUsed = Names(root["extensionsUsed"]);
  doc.extensionsRequired = Names(root["extensionsRequired"]);
  // Refused before any element is read, since a file that requires an extension cannot be
  // understood properly without it.
  for (const std::string& name : doc.extensionsRequired)
    if (!IsReadExtension(name))
      root["extensionsRequired"].Wrong("the file requires the extension " + QEVquoted(name)
                                       + ", which is not read");
  // Each step here relies on the ones before it: views need buffers, accessors need views, and
  // meshes need accessors. Moving one up would check its references against an empty vector.
  ReadBuffers(json, doc);
  ReadBufferViews(json, doc);
  ReadAccessors(json, doc);
  ReadMaterials(json, doc);
  ReadTextures(json, doc);
  ReadMeshes(json, doc);
  ForEachElement(json, "cameras", [&](const At& a) {
    a.RequireObject();
    doc.cameras.push_back(Camera{TextOr(a["name"])});
  });
  ReadLights(json, doc);
  ForEachElement(json, "skins", [&](const At& a) {
    Skin& skin = doc.skins.emplace_back();
    skin.at = a.Where();
    At joints = a["joints"];
    size_t n = joints.ArraySize(1);
    // Nodes refer to skins and skins to nodes, so one side must be bounded by a count from the
    // JSON; skins are read first and take that side.
    for (size_t i = 0; i < n; i++)
      skin.joints.push_back(joints.Element(i).Index(CountOf(json, "nodes"), "nodes"));
    skin.inverseBindMatrices = RefOr(a["inverseBindMatrices"], doc.accessors.size(), "accessors");
    // The result is dropped: the skeleton is not kept, but a reference to a node that does not
    // exist still fails.
    RefOr(a["skeleton"], CountOf(json, "nodes"), "nodes");
  });
  ReadNodes(json, doc, doc.cameras.size(), doc.lights.size());
  ReadScenes(json, doc);
  return doc;
}

}  // namespace gltf
