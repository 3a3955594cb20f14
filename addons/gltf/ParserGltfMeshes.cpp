/*
 * Turns a mesh placed by a node into one scene object in world coordinates. AddMesh leads: it
 * works out the joints' matrices, has PlanRoom count what the triangle primitives will need, then
 * takes the primitives in turn. ReadPrimitive checks the accessors and gathers the attributes with
 * their morphs applied, and AddMesh places the vertices and adds faces, dots or lines that index
 * them. What gltf::Data hands out is used before the next Release, so AddMesh releases only
 * between primitives, after the joints are read and at the end. Strips and fans pass through
 * gltf::Triangles first.
 */
#include "addons/gltf/ParserGltf.h"

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>

namespace {

using gltf::Accessor;

// What an attribute's accessor may be: its types and component types, glTF's
// own and those of KHR_mesh_quantization.
struct Kind {
  // Both bounds are included: 3 and 4 take a VEC3 as well as a VEC4.
  uint32 least, most;  // components
  bool floats, bytes, unsignedBytes, shorts, unsignedShorts, ints;
  bool normalizedOnly;  // integers only as normalized fractions
  bool plainOnly;       // integers only as they are
  const char* expected;
};

// clang-format off
const Kind kPosition {3, 3, true,  true,  true,  true,  true,  false, false, false, "VEC3 of float or integers"};
const Kind kNormal   {3, 3, true,  true,  false, true,  false, false, true,  false, "VEC3 of float or normalized signed integers"};
const Kind kTexcoord {2, 2, true,  true,  true,  true,  true,  false, false, false, "VEC2 of float or integers"};
const Kind kColor    {3, 4, true,  false, true,  false, true,  false, true,  false, "VEC3 or VEC4 of float or normalized unsigned integers"};
const Kind kTarget   {3, 3, true,  true,  false, true,  false, false, false, false, "VEC3 of float or signed integers"};
const Kind kJoints   {4, 4, false, false, true,  false, true,  false, false, true,  "VEC4 of unsigned byte or short"};
const Kind kWeights  {4, 4, true,  false, true,  false, true,  false, true,  false, "VEC4 of float or normalized unsigned integers"};
const Kind kIndices  {1, 1, false, false, true,  false, true,  true,  false, true,  "SCALAR of unsigned byte, short or int"};
// clang-format on

bool Takes(const Kind& k, const Accessor& a)
{
  // The prefix test is needed because a MAT2 also has four components and would otherwise pass for
  // a VEC4.
  if (a.components < k.least || a.components > k.most || a.type.rfind("MAT", 0) == 0)
    return false;
  bool integer = a.componentType != gltf::kFloat;
  // Floats are not held to normalizedOnly, as integer is false for them. Plain unsigned bytes thus
  // fail as colours, and normalized ones fail as joints or indices.
  if ((k.normalizedOnly && integer && !a.normalized) || (k.plainOnly && a.normalized))
    return false;
  switch (a.componentType) {
    case gltf::kFloat:
      return k.floats;
    case gltf::kByte:
      return k.bytes;
    case gltf::kUnsignedByte:
      return k.unsignedBytes;
    case gltf::kShort:
      return k.shorts;
    case gltf::kUnsignedShort:
      return k.unsignedShorts;
    case gltf::kUnsignedInt:
      return k.ints;
    default:
      return false;
  }
}

// The message names both the use, by path, and the accessor; the error carries the accessor's
// offset, since that is where the type is declared.
void Check(const Kind& k, const Accessor& a, const std::string& path)
{
  if (Takes(k, a))
    return;
  gltf::Fail(a.at.offset, path + ": expected an accessor of " + k.expected + ", found " + a.at.path
                              + " of " + a.type + " of " + (a.normalized ? "normalized " : "")
                              + gltf::ComponentName(a.componentType));
}

// One vertex, as the scene holds it.
pPoint3 Place(const gltf::Matrix& m, bool identity, const float* p)
{
  // Without a transform the file's floats go in unchanged, with no trip through the matrix and its
  // rounding.
  if (identity)
    return pPoint3(p[0], p[1], p[2]);
  const double in[3] = {p[0], p[1], p[2]};
  double out[3];
  m.Point(in, out);
  return pPoint3(float(out[0]), float(out[1]), float(out[2]));
}

// A normal of the file, turned as its surface is.
pVector3 Turn(const gltf::Matrix& normals, bool identity, const float* n)
{
  if (identity)
    return pVector3(n[0], n[1], n[2]);
  const double in[3] = {n[0], n[1], n[2]};
  double out[3];
  normals.Direction(in, out);
  return pVector3(float(out[0]), float(out[1]), float(out[2]));
}

// A flat face's normal, by its corners in order (not normalised).
pVector3 FaceNormal(const pPoint3& a, const pPoint3& b, const pPoint3& c)
{
  // The cross product of the edges from a. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and
  // swapping the last two gives (0,0,-1), so the corners must already be in their final order. A
  // triangle with no area gives a zero vector.
  float ax = b.x - a.x, ay = b.y - a.y, az = b.z - a.z;
  float bx = c.x - a.x, by = c.y - a.y, bz = c.z - a.z;
  return pVector3(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

// glTF's t runs down the image, the scene's up.
pTexPoint Tex(const gltf::PrimitiveData& d, uint32 v)
{
  // A primitive without coordinates may share its object with one that has them; it adds this
  // filler so that texPoints stays in step with the vertices.
  if (d.texcoords.empty())
    return pTexPoint(0, 0, 0, 1);
  // A t of 0.25 in the file becomes 0.75.
  return pTexPoint(d.texcoords[2 * v], 1.0f - d.texcoords[2 * v + 1], 0, 1);
}

// Reads indices of type T where they lie, stepping by the accessor's stride, so no widened copy of
// the list is made. ReadPrimitive leaves such a list unchecked, so each index is held against the
// vertex count here, before its face is added.
template <class T>
void AddTypedFaces(pObject* o, pMaterial* m, const gltf::Elements& e, uint64 faces, int32 base,
                   bool flip, uint32 vertices, uint64 offset, const std::string& path)
{
  const uint8* p = e.data;
  for (uint64 f = 0; f < faces; f++) {
    uint32 corner[3];
    for (int k = 0; k < 3; k++, p += e.stride) {
      T v;
      // Copied rather than read through a cast pointer, as the element need not be aligned for T.
      std::memcpy(&v, p, sizeof(T));
      corner[k] = v;
      if (corner[k] >= vertices)
        gltf::Fail(offset, path + ".indices: expected indices below the " + std::to_string(vertices)
                               + " vertices, found " + std::to_string(corner[k]) + " at element "
                               + std::to_string(3 * f + uint64(k)));
    }
    // A mirroring transform reverses the winding; swapping two corners turns it back, so 0, 1, 2
    // goes in as 0, 2, 1.
    if (flip)
      std::swap(corner[1], corner[2]);
    o->faces.AddItem(
        pFace(m, base + int32(corner[0]), base + int32(corner[1]), base + int32(corner[2])));
  }
}

// A triangle list's faces straight from the file's indices.
void AddFaces(pObject* o, pMaterial* m, const gltf::Elements& e, uint64 faces, int32 base,
              bool flip, uint32 vertices, uint64 offset, const std::string& path)
{
  switch (e.componentType) {
    case gltf::kUnsignedByte:
      return AddTypedFaces<uint8>(o, m, e, faces, base, flip, vertices, offset, path);
    case gltf::kUnsignedShort:
      return AddTypedFaces<uint16>(o, m, e, faces, base, flip, vertices, offset, path);
    // Only unsigned int is left for this branch, as kIndices has let no other type through.
    default:
      return AddTypedFaces<uint32>(o, m, e, faces, base, flip, vertices, offset, path);
  }
}

// Pages that will all be written, made in one call rather than a fault
// each (a hint, which kernels before 5.14 ignore).
void Prefault(const void* block, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  // The start is rounded up and the end down, so only pages wholly inside the block are touched.
  // With pages of 4096, a block at 5000 of 10000 bytes gives 8192 to 12288, one page.
  uintptr_t from = (uintptr_t(block) + page - 1) & ~(page - 1);
  uintptr_t to = (uintptr_t(block) + bytes) & ~(page - 1);
  // A block that covers no whole page is left alone. The call's result is not looked at, since
  // without it the pages are simply made when first written.
  if (block != nullptr && to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

// Primitives on the same attributes share their vertices.
std::vector<gltf::Ref> SharingKey(const gltf::Primitive& p)
{
  // An empty key stands for no sharing: AddMesh neither looks it up nor stores it.
  if (p.draco)
    return {};
  // A missing attribute keeps its place as a negative ref, so normals from accessor 3 are not
  // confused with texture coordinates from accessor 3. Material and indices are left out, as
  // primitives that share vertices may differ in them.
  std::vector<gltf::Ref> key{p.attributes.position, p.attributes.normal, p.attributes.texcoord,
                             p.attributes.color,    p.attributes.joints, p.attributes.weights};
  key.insert(key.end(), p.targetPositions.begin(), p.targetPositions.end());
  key.insert(key.end(), p.targetNormals.begin(), p.targetNormals.end());
  return key;
}

// AddMesh adds a normal with every vertex, so both arrays get the same room.
void GiveRoom(pObject* o, uint64 vertices, uint64 faces)
{
  o->vertices->GrowForItems(long(vertices));
  o->normals->GrowForItems(long(vertices));
  o->faces.GrowForItems(long(faces));
}

}  // namespace

void ParserGltf::ReadAttribute(Model& model, gltf::Ref accessor, const std::string& path,
                               uint32 count, uint32 n, std::vector<float>& out)
{
  gltf::Elements e = model.data->Access(uint32(accessor));
  // Attributes are matched to vertices by index, so a shorter or longer one cannot be used. For
  // POSITION the count passed in is its own.
  if (e.count != count)
    gltf::Fail(model.doc.accessors[size_t(accessor)].at.offset,
               path + ": expected " + std::to_string(count) + " elements, as POSITION has, found "
                   + std::to_string(e.count),
               QEV_ERR_MISMATCH_LENGTH);
  out.resize(size_t(count) * n);
  gltf::Data::Floats(e, n, out.data());
}

// Morph targets move an attribute's vectors by their weights.
void ParserGltf::Morph(Model& model, const gltf::Primitive& p,
                       const std::vector<gltf::Ref>& targets, const char* attribute,
                       const std::vector<double>& weights, std::vector<float>& values)
{
  // One buffer serves all the targets; ReadAttribute sets its size anew for each.
  std::vector<float> moves;
  for (size_t t = 0; t < targets.size(); t++) {
    // A target beyond the end of the weights counts as weight 0, and its accessor is then neither
    // checked nor read.
    double w = t < weights.size() ? weights[t] : 0;
    if (w == 0 || targets[t] < 0)
      continue;
    std::string path = p.path + ".targets[" + std::to_string(t) + "]." + attribute;
    Check(kTarget, model.doc.accessors[size_t(targets[t])], path);
    ReadAttribute(model, targets[t], path, uint32(values.size() / 3), 3, moves);
    // Targets hold displacements, so they add up in the mesh's own space, before any transform or
    // joint is applied: a value of 1 moved by 2 at weight 0.5 becomes 2.
    for (size_t i = 0; i < moves.size(); i++)
      values[i] += float(w * moves[i]);
  }
}

gltf::PrimitiveData ParserGltf::ReadPrimitive(Model& model, const gltf::Primitive& p,
                                              const std::vector<double>& weights, bool skinned)
{
  const gltf::Document& doc = model.doc;
  std::string at = p.path + ".attributes.";
  // A Draco primitive is decoded whole from its buffer view and leaves here, before the accessor
  // reads below.
  if (p.draco) {
    gltf::Bytes bytes = model.data->View(p.draco->bufferView);
    const gltf::Place where{p.path + ".extensions.KHR_draco_mesh_compression",
                            doc.bufferViews[p.draco->bufferView].at.offset};
    return gltf::DecodeDraco(bytes, *p.draco, p.mode == gltf::kPoints, where);
  }
  gltf::PrimitiveData d;
  const Accessor& position = doc.accessors[size_t(p.attributes.position)];
  Check(kPosition, position, at + "POSITION");
  // The object's faces hold their corners as int32, so a larger count could not be indexed; it
  // also makes the cast to uint32 below exact.
  if (position.count > uint64(INT32_MAX))
    gltf::Fail(position.at.offset, at + "POSITION: expected fewer than 2^31 vertices, found "
                                       + std::to_string(position.count));
  d.vertices = uint32(position.count);
  ReadAttribute(model, p.attributes.position, at + "POSITION", d.vertices, 3, d.positions);
  Morph(model, p, p.targetPositions, "POSITION", weights, d.positions);
  if (p.attributes.normal >= 0) {
    Check(kNormal, doc.accessors[size_t(p.attributes.normal)], at + "NORMAL");
    ReadAttribute(model, p.attributes.normal, at + "NORMAL", d.vertices, 3, d.normals3);
    // AddMesh takes this flag to tell whether triangles can share vertices or must be drawn flat.
    d.normals = true;
    Morph(model, p, p.targetNormals, "NORMAL", weights, d.normals3);
  }
  if (p.attributes.texcoord >= 0) {
    Check(kTexcoord, doc.accessors[size_t(p.attributes.texcoord)], at + "TEXCOORD_0");
    ReadAttribute(model, p.attributes.texcoord, at + "TEXCOORD_0", d.vertices, 2, d.texcoords);
  }
  if (p.attributes.color >= 0) {
    const Accessor& color = doc.accessors[size_t(p.attributes.color)];
    Check(kColor, color, at + "COLOR_0");
    ReadAttribute(model, p.attributes.color, at + "COLOR_0", d.vertices, 4, d.colors);
    // Four floats are kept for each vertex whatever the file has, so a VEC3 colour gets an alpha
    // of 1 here.
    if (color.components == 3)
      for (size_t i = 3; i < d.colors.size(); i += 4)
        d.colors[i] = 1;
  }
  // Both attributes are needed. AddMesh tests whether the two arrays are filled to decide if the
  // vertices follow the joints.
  if (skinned && p.attributes.joints >= 0 && p.attributes.weights >= 0) {
    Check(kJoints, doc.accessors[size_t(p.attributes.joints)], at + "JOINTS_0");
    Check(kWeights, doc.accessors[size_t(p.attributes.weights)], at + "WEIGHTS_0");
    ReadAttribute(model, p.attributes.joints, at + "JOINTS_0", d.vertices, 4, d.joints);
    ReadAttribute(model, p.attributes.weights, at + "WEIGHTS_0", d.vertices, 4, d.weights);
  }
  if (p.indices >= 0) {
    const Accessor& indices = doc.accessors[size_t(p.indices)];
    Check(kIndices, indices, p.path + ".indices");
    gltf::Elements e = model.data->Access(uint32(p.indices));
    d.indexed = true;
    // Such a list needs no work on single corners, so it stays where it is and AddFaces reads it
    // from there. The elements point at what the Data holds, so it must not be released before the
    // faces are added. Flat or coloured faces need the copy below.
    if (p.mode == gltf::kTriangles && d.normals && d.colors.empty()) {
      d.fileIndices = e;
      return d;
    }
    d.indices.resize(size_t(e.count));
    gltf::Data::Indices(e, d.indices.data());
    // AddMesh uses these indices to reach into positions, texture coordinates and colours without
    // looking again, so a bad one has to fail here.
    for (size_t i = 0; i < d.indices.size(); i++)
      if (d.indices[i] >= d.vertices)
        gltf::Fail(indices.at.offset, p.path + ".indices: expected indices below the "
                                          + std::to_string(d.vertices) + " vertices, found "
                                          + std::to_string(d.indices[i]) + " at element "
                                          + std::to_string(i));
  }
  return d;
}

// Each joint's transform from the mesh into the scene: its node's, after
// its inverse bind matrix.
std::vector<gltf::Matrix> ParserGltf::JointMatrices(Model& model, const gltf::Skin& skin)
{
  std::vector<gltf::Matrix> joints;
  std::vector<float> inverse;
  if (skin.inverseBindMatrices >= 0) {
    const Accessor& a = model.doc.accessors[size_t(skin.inverseBindMatrices)];
    std::string path = skin.at.path + ".inverseBindMatrices";
    if (a.type != "MAT4" || a.componentType != gltf::kFloat)
      gltf::Fail(a.at.offset, path + ": expected an accessor of MAT4 of float, found " + a.at.path
                                  + " of " + a.type + " of "
                                  + gltf::ComponentName(a.componentType));
    gltf::Elements e = model.data->Access(uint32(skin.inverseBindMatrices));
    // More matrices than joints are accepted; those beyond the last joint are read but not used.
    if (e.count < skin.joints.size())
      gltf::Fail(a.at.offset,
                 path + ": expected a matrix for each of the " + std::to_string(skin.joints.size())
                     + " joints, found " + std::to_string(e.count),
                 QEV_ERR_MISMATCH_LENGTH);
    inverse.resize(size_t(e.count) * 16);
    gltf::Data::Floats(e, 16, inverse.data());
  }
  for (size_t j = 0; j < skin.joints.size(); j++) {
    // With no inverse bind matrices in the file, bind stays as its constructor leaves it.
    gltf::Matrix bind;
    if (!inverse.empty())
      std::copy(inverse.begin() + long(j * 16), inverse.begin() + long(j * 16 + 16),
                bind.m.begin());
    // Takes the node's transform from worlds, which must be filled before any mesh is added.
    joints.push_back(model.worlds[skin.joints[j]] * bind);
  }
  return joints;
}

// A skinned vertex: the mean of its joints' placements by its weights.
pPoint3 ParserGltf::Skinned(const std::vector<gltf::Matrix>& joints, const gltf::PrimitiveData& d,
                            uint32 v, const gltf::Place& at)
{
  const float* p = &d.positions[3 * v];
  const double in[3] = {p[0], p[1], p[2]};
  double sum[3] = {0, 0, 0}, total = 0, out[3];
  for (int k = 0; k < 4; k++) {
    double w = d.weights[4 * v + k];
    // Skipped before the joint is checked, so an unused slot may hold any joint number.
    if (w == 0)
      continue;
    float joint = d.joints[4 * v + k];
    // Written as a negation so that a NaN fails too. The joint numbers come as floats, which hold
    // values of 16 bits exactly.
    if (!(joint >= 0 && joint < float(joints.size())))
      gltf::Fail(at.offset, at.path + ": expected joints below the skin's "
                                + std::to_string(joints.size()) + ", found " + std::to_string(joint)
                                + " at vertex " + std::to_string(v));
    joints[size_t(joint)].Point(in, out);
    for (int c = 0; c < 3; c++)
      sum[c] += w * out[c];
    total += w;
  }
  // A vertex without weight follows the first joint instead of dividing by zero; a NaN total ends
  // up here as well. The caller makes sure that there is a joint.
  if (!(total > 0)) {
    joints[0].Point(in, out);
    return pPoint3(float(out[0]), float(out[1]), float(out[2]));
  }
  // Dividing makes up for weights that do not sum to 1: x of 3 at weight 0.5 and 6 at 0.25 sum to
  // 3, and 3 / 0.75 gives 4.
  return pPoint3(float(sum[0] / total), float(sum[1] / total), float(sum[2] / total));
}

// The vertices and faces of the mesh's triangle primitives read from their
// accessors, as AddMesh will add them; their ranges are checked, none read.
ParserGltf::Room ParserGltf::PlanRoom(Model& model, const gltf::Mesh& mesh)
{
  Room room;
  std::set<std::vector<gltf::Ref>> keys;
  for (const gltf::Primitive& p : mesh.primitives) {
    // Modes below kTriangles are points and lines, which AddMesh charges as it meets them. A Draco
    // primitive is left out too, since it is not counted by its accessors.
    if (p.draco || p.attributes.position < 0 || p.mode < gltf::kTriangles)
      continue;
    uint64 vertices = model.data->Count(uint32(p.attributes.position));
    uint64 count = p.indices >= 0 ? model.data->Count(uint32(p.indices)) : vertices;
    // Seven corners make 2 faces as a list, with one corner left over, but 5 as a strip or fan.
    uint64 faces = p.mode == gltf::kTriangles ? count / 3 : count >= 3 ? count - 2 : 0;
    if (vertices == 0 || faces == 0)
      continue;
    // Without normals each face has three vertices of its own; with them, a set of attributes
    // counts once however many primitives use it. This must follow the same rules as AddMesh, or
    // the room would not fit what is added.
    if (p.attributes.normal < 0)
      room.vertices += 3 * faces;
    else if (keys.insert(SharingKey(p)).second)
      room.vertices += vertices;
    room.faces += faces;
    // Marks the primitive as paid for, so that AddMesh does not charge or grow for it a second
    // time.
    room.planned.insert(&p);
  }
  // Beyond what one object holds, the primitives fail as they are added.
  if (room.vertices > uint64(INT32_MAX) || room.faces > uint64(INT32_MAX))
    return Room();
  return room;
}

// A skinned vertex's normal: turned by its joints by their weights, as
// Skinned places the vertex (whose joints it has checked).
pVector3 ParserGltf::SkinnedNormal(const std::vector<gltf::Matrix>& jointNormals,
                                   const gltf::PrimitiveData& d, uint32 v)
{
  const float* n = &d.normals3[3 * v];
  const double in[3] = {n[0], n[1], n[2]};
  double sum[3] = {0, 0, 0}, out[3];
  bool any = false;
  for (int k = 0; k < 4; k++) {
    double w = d.weights[4 * v + k];
    if (w == 0)
      continue;
    // The joint number is used unchecked, so Skinned must have run for this vertex first.
    jointNormals[size_t(d.joints[4 * v + k])].Direction(in, out);
    for (int c = 0; c < 3; c++)
      sum[c] += w * out[c];
    any = true;
  }
  // Follows the first joint, as Skinned does for a vertex without weight.
  if (!any)
    jointNormals[0].Direction(in, sum);
  // Not divided by the total weight as a position is: that would change only the normal's length.
  return pVector3(float(sum[0]), float(sum[1]), float(sum[2]));
}

// Each primitive of the mesh goes into one object in world coordinates.
// Primitives on the same vertex attributes share their vertices; a primitive
// without normals is drawn flat, as glTF asks, each triangle with vertices of
// its own.
void ParserGltf::AddMesh(Model& model, uint32 nodeIndex, const gltf::Matrix& world)
{
  const gltf::Document& doc = model.doc;
  const gltf::Node& node = doc.nodes[nodeIndex];
  const gltf::Mesh& mesh = doc.meshes[size_t(node.mesh)];
  // Weights on the node replace the mesh's, so two nodes can show one mesh in different shapes.
  const std::vector<double>& weights = node.hasWeights ? node.weights : mesh.weights;
  // A skinned mesh follows its joints, in the pose their nodes give; its
  // node's own transform does not apply.
  std::vector<gltf::Matrix> joints;
  if (node.skin >= 0) {
    joints = JointMatrices(model, doc.skins[size_t(node.skin)]);
    // The matrices have been copied out, so what was read for them can go.
    model.data->Release();
  }
  // For a skinned mesh the first joint stands in for the node's transform. It places the
  // primitives that lack joints or weights, and it alone decides below whether the winding is
  // flipped.
  gltf::Matrix transform = joints.empty() ? world : joints[0];
  bool identity = transform.IsIdentity();
  gltf::Matrix turn = transform.Normals();
  std::vector<gltf::Matrix> jointTurns;
  for (const gltf::Matrix& joint : joints)
    jointTurns.push_back(joint.Normals());
  // The file's normals are kept when it gives any; faces it leaves flat get
  // their own.
  bool givenNormals = false;
  // A negative determinant means mirroring, as a scale of (-1, 1, 1) does, which would turn the
  // faces inside out.
  bool flip = transform.Determinant() < 0;
  std::string name = !node.name.empty()   ? node.name
                     : !mesh.name.empty() ? mesh.name
                                          : "mesh " + std::to_string(node.mesh);
  // Made with the first primitive that has vertices: an empty object would
  // widen the scene's bounds to the origin.
  pObject* object = nullptr;
  Room room = PlanRoom(model, mesh);
  auto ensure = [&] {
    if (object != nullptr)
      return;
    object = NewObject(name.c_str(), 0, 0, 0, 0);
    object->linePoints.SetAlloc(0, 0);
    object->dots.SetAlloc(0, 0);
    object->lines.SetAlloc(0, 0);
    // With nothing planned, each primitive charges and grows for itself in the loop.
    if (room.faces == 0)
      return;
    // Charged in one sum before the room is taken, so that a mesh over the limit fails before its
    // memory is allocated.
    ChargeGeometry(room.vertices, room.faces);
    GiveRoom(object, room.vertices, room.faces);
    // Has to follow GiveRoom, which sets the blocks these pointers lead to.
    Prefault(object->vertices->Items(), size_t(room.vertices) * sizeof(pPoint3));
    Prefault(object->normals->Items(), size_t(room.vertices) * sizeof(pVector3));
    Prefault(object->faces[0], size_t(room.faces) * sizeof(pFace));
  };
  // Kept apart because their bases count in different arrays: triangles index the object's
  // vertices, dots and lines its linePoints.
  std::map<std::vector<gltf::Ref>, int32> shared, sharedLines;
  std::vector<uint32> list, triangles;
  std::vector<pPoint3> placed;
  bool textured = false;
  for (const gltf::Primitive& p : mesh.primitives) {
    if (!p.draco && p.attributes.position < 0) {
      Trace() << p.path.c_str() << ": no POSITION, skipped" << QEVbufferEol;
      continue;
    }
    // What the last primitive read may go.
    model.data->Release();
    gltf::PrimitiveData d = ReadPrimitive(model, p, weights, !joints.empty());
    if (d.vertices == 0)
      continue;
    ensure();
    // Decided for each primitive: one without joints or weights is placed by transform even when
    // the node has a skin.
    bool skinned = !joints.empty() && !d.joints.empty() && !d.weights.empty();
    // Where no accessor gives the joints, errors about them point at the mesh instead.
    gltf::Place jointsAt{p.path + ".attributes.JOINTS_0",
                         p.attributes.joints >= 0
                             ? doc.accessors[size_t(p.attributes.joints)].at.offset
                             : mesh.at.offset};
    auto placeAt = [&](uint32 v) {
      return skinned ? Skinned(joints, d, v, jointsAt)
                     : Place(transform, identity, &d.positions[3 * v]);
    };
    auto turnAt = [&](uint32 v) {
      return skinned ? SkinnedNormal(jointTurns, d, v) : Turn(turn, identity, &d.normals3[3 * v]);
    };
    // Shared vertices go straight into the object; flat faces and lines
    // take theirs by index from the placed ones.
    bool welded = p.mode >= gltf::kTriangles && d.normals;
    // placed holds world coordinates, so a flat face's normal computed from them needs no further
    // turning.
    if (!welded) {
      placed.resize(d.vertices);
      for (uint32 v = 0; v < d.vertices; v++)
        placed[v] = placeAt(v);
    }
    // Stays unused when the indices are left in the file: only plain triangle lists are, and they
    // go to AddFaces.
    const uint32* order = d.indices.data();
    uint64 count = d.fileIndices.data ? d.fileIndices.count : d.indices.size();
    // Without indices the vertices are taken in order, 0, 1, 2 and so on, so the code below needs
    // no second path.
    if (!d.indexed) {
      list.resize(d.vertices);
      std::iota(list.begin(), list.end(), 0u);
      order = list.data();
      count = list.size();
    }
    // Null means that the material depends on the face's colours and is found for each face.
    pMaterial* material = d.colors.empty() ? MaterialFor(model, p.material) : nullptr;
    std::vector<gltf::Ref> key = SharingKey(p);

    if (p.mode >= gltf::kTriangles) {
      const uint32* tri = order;
      // Corners that do not fill a triangle are dropped: 8 become 6.
      uint64 corners = count / 3 * 3;
      if (p.mode != gltf::kTriangles) {
        gltf::Triangles(p.mode, order, count, triangles);
        tri = triangles.data();
        corners = triangles.size();
      }
      uint64 faces = corners / 3;
      givenNormals = givenNormals || welded;
      uint64 added = welded ? d.vertices : corners;
      if (uint64(object->CountVertices()) + added > uint64(INT32_MAX))
        gltf::Fail(mesh.at.offset, p.path + ": expected fewer than 2^31 vertices in one object");
      // ensure has already charged and made room for a planned primitive.
      bool planned = room.planned.count(&p) != 0;
      if (!planned)
        ChargeGeometry(added, faces);
      // The texture coordinates run beside the vertices once any has one.
      if (!d.texcoords.empty() && !textured) {
        textured = true;
        // Vertices added by earlier primitives get filler coordinates, as a texture point belongs
        // to the vertex of the same index.
        object->texPoints.SetAlloc(std::max<long>(object->CountVertices(), long(room.vertices)), 0);
        for (int32 v = 0; v < object->CountVertices(); v++)
          object->texPoints.AddItem(pTexPoint(0, 0, 0, 1));
      }
      // The index the next vertex will get, added to the primitive's own indices. If two
      // primitives of 100 vertices differ in key, the second starts at 100; a third with the
      // first's key goes back to 0 and adds no vertices.
      int32 base = object->CountVertices();
      bool reused = false;
      if (welded && !key.empty()) {
        auto found = shared.find(key);
        if (found != shared.end()) {
          base = found->second;
          reused = true;
        } else {
          shared[key] = base;
        }
      }
      if (!planned) {
        GiveRoom(object, reused ? 0 : added, faces);
        if (textured)
          object->texPoints.GrowForItems(long(reused ? 0 : added));
      }
      if (welded && !reused) {
        for (uint32 v = 0; v < d.vertices; v++) {
          // The vertex goes before its normal: for a skinned one, placing it checks the joint
          // numbers that turnAt then uses.
          object->vertices->AddItem(placeAt(v));
          object->normals->AddItem(turnAt(v));
          if (textured)
            object->texPoints.AddItem(Tex(d, v));
        }
      }
      if (d.fileIndices.data != nullptr) {
        AddFaces(object, material, d.fileIndices, faces, base, flip, d.vertices,
                 doc.accessors[size_t(p.indices)].at.offset, p.path);
        continue;
      }
      for (uint64 f = 0; f < faces; f++) {
        uint32 a = tri[3 * f], b = tri[3 * f + 1], c = tri[3 * f + 2];
        // Swapped before the normal is taken, so that a mirrored flat face gets a normal that
        // agrees with its winding.
        if (flip)
          std::swap(b, c);
        pMaterial* m = material;
        if (m == nullptr) {
          float rgba[4];
          // The mean of the three corners, channel by channel: reds of 1, 0.5 and 0 give 0.5.
          for (int k = 0; k < 4; k++)
            rgba[k] = (d.colors[4 * a + k] + d.colors[4 * b + k] + d.colors[4 * c + k]) / 3;
          m = ColouredMaterial(model, p.material, rgba);
        }
        if (welded) {
          object->faces.AddItem(pFace(m, base + int32(a), base + int32(b), base + int32(c)));
          continue;
        }
        // The three corners are added in order with one normal between them, so the face is simply
        // first, first + 1 and first + 2. Sharing them with a neighbour would smooth the edge.
        int32 first = object->CountVertices();
        pVector3 normal = FaceNormal(placed[a], placed[b], placed[c]);
        for (uint32 corner : {a, b, c}) {
          object->vertices->AddItem(placed[corner]);
          object->normals->AddItem(normal);
          if (textured)
            object->texPoints.AddItem(Tex(d, corner));
        }
        object->faces.AddItem(pFace(m, first, first + 1, first + 2));
      }
      continue;
    }

    // Dots and lines index the object's line points.
    int32 base = object->linePoints.CountItems();
    auto found = key.empty() ? sharedLines.end() : sharedLines.find(key);
    if (found != sharedLines.end()) {
      base = found->second;
    } else {
      // Only the points are charged, and only when they are new; PlanRoom has not counted them.
      ChargeGeometry(d.vertices, 0);
      if (!key.empty())
        sharedLines[key] = base;
      object->linePoints.GrowForItems(long(d.vertices));
      for (uint32 v = 0; v < d.vertices; v++)
        object->linePoints.AddItem(placed[v]);
    }
    if (p.mode == gltf::kPoints) {
      object->dots.GrowForItems(long(count));
      for (uint64 i = 0; i < count; i++)
        object->dots.AddItem(base + int32(order[i]));
      continue;
    }
    // Five points make 2 separate lines, 4 segments of a strip, or 5 of a loop. Fewer than two
    // make none, which also keeps count - 1 from wrapping.
    uint64 segments = p.mode == gltf::kLines      ? count / 2
                      : count < 2                 ? 0
                      : p.mode == gltf::kLineLoop ? count
                                                  : count - 1;
    object->lines.GrowForItems(long(segments));
    for (uint64 s = 0; s < segments; s++) {
      uint64 i = p.mode == gltf::kLines ? 2 * s : s;
      // The remainder matters only for the last segment of a loop, which runs back to the start:
      // with five points, segment 4 joins point 4 to point 0.
      uint64 j = p.mode == gltf::kLines ? i + 1 : (s + 1) % count;
      object->lines.AddItem(pSegment(base + int32(order[i]), base + int32(order[j])));
    }
  }
  model.data->Release();
  // No primitive had vertices, so the scene gets no object for this node.
  if (object == nullptr)
    return;
  // Set after the loop, as any one of the primitives with normals decides it for the whole object.
  object->givenNormals = givenNormals;
  Trace() << "node '" << node.name.c_str() << "' places mesh " << int32(node.mesh) << " as '"
          << name.c_str() << "': " << object->CountVertices() << " vertices, "
          << object->CountFaces() << " faces, " << object->lines.CountItems() << " lines, "
          << object->dots.CountItems() << " dots" << QEVbufferEol;
}

namespace gltf {

// Turns a strip or fan of n corners into a list of n - 2 triangles with the same winding. Any mode
// but kTriangleFan is taken as a strip, so a plain triangle list must not be passed. The output is
// cleared first and must not be the vector that list points into.
void Triangles(uint32 mode, const uint32* list, uint64 n, std::vector<uint32>& out)
{
  out.clear();
  // Without this, n - 2 would wrap to a huge number in the reserve below.
  if (n < 3)
    return;
  out.reserve(size_t(n - 2) * 3);
  for (uint64 i = 0; i + 2 < n; i++) {
    if (mode == kTriangleFan) {
      // A fan over 0, 1, 2, 3 gives 1, 2, 0 and 2, 3, 0; naming the hub last keeps the direction.
      out.insert(out.end(), {list[i + 1], list[i + 2], list[0]});
    } else if (i % 2 == 0) {
      out.insert(out.end(), {list[i], list[i + 1], list[i + 2]});
    } else {
      // Each second triangle of a strip runs the other way round, so its last two corners are
      // swapped: 0, 1, 2, 3 gives 0, 1, 2 and then 1, 3, 2.
      out.insert(out.end(), {list[i], list[i + 2], list[i + 1]});
    }
  }
}

}  // namespace gltf
