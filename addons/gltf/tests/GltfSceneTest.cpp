// What the glTF reader makes of a document: primitives of every mode, the
// node trees and their transforms, accessors of every kind, materials,
// lights and the camera, skins and morph targets.
#include "addons/gltf/tests/GltfFixtures.h"

#include <algorithm>
#include <cmath>

using namespace gltftest;
using readertest::Corners;
using readertest::ExpectPointNear;

namespace {

// Four vertices in a row of x, for the modes that draw a list of them.
int Row(Model& m, int n)
{
  std::vector<float> p;
  // y alternates between 0 and 1, so three neighbours never lie on one line and their triangles
  // have an area.
  for (int i = 0; i < n; i++)
    p.insert(p.end(), {float(i), float(i % 2), 0});
  return m.Vec3(p);
}

}  // namespace

// Modes 4, 5 and 6 are triangles, strip and fan. Of five vertices the plain list makes one
// triangle and leaves two over, while strip and fan make three. In the strip every second triangle
// swaps its last two corners: triangle 1 is 1, 3, 2, because 1, 2, 3 would turn the other way.
TEST(GltfPrimitives, TriangleModesTurnCounterClockwise)
{
  struct Case {
    int mode;
    std::vector<std::vector<int32>> faces;
  };
  // Five vertices in a zigzag; a fan turns round vertex 0.
  const Case cases[] = {
      {4, {{0, 1, 2}}},
      {5, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}},
      {6, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}}},
  };
  for (const Case& c : cases) {
    Model m;
    // The normals are there to keep the file's vertices shared; without them each triangle would
    // get corners of its own and the indices checked here would not be the file's. Their values
    // play no part.
    m.Place(Json::array(
        {{{"attributes", {{"POSITION", Row(m, 5)}, {"NORMAL", Row(m, 5)}}}, {"mode", c.mode}}}));
    readertest::Result r = RunGlb(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    const pObject& o = *r.scene->objects[0];
    ASSERT_EQ(o.CountFaces(), int32(c.faces.size())) << "mode " << c.mode;
    for (size_t f = 0; f < c.faces.size(); f++)
      EXPECT_EQ(Corners(*o.faces[long(f)]), c.faces[f]) << "mode " << c.mode << " face " << f;
  }
}

// Modes 0 to 3 are points, lines, loop and strip. Five points make 5 dots, 2 separate lines with
// the fifth point left over, 5 lines round the loop (the last one closes it, from 4 to 0) or 4
// along the strip. None of the points counts as a vertex: they go to linePoints.
TEST(GltfPrimitives, LinesAndPointsIndexTheLinePoints)
{
  struct Case {
    int mode;
    int32 lines, dots;
  };
  const Case cases[] = {{0, 0, 5}, {1, 2, 0}, {2, 5, 0}, {3, 4, 0}};
  for (const Case& c : cases) {
    Model m;
    m.Place(Json::array({{{"attributes", {{"POSITION", Row(m, 5)}}}, {"mode", c.mode}}}));
    readertest::Result r = RunGlb(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    const pObject& o = *r.scene->objects[0];
    EXPECT_EQ(o.CountVertices(), 0);
    EXPECT_EQ(o.linePoints.CountItems(), 5);
    EXPECT_EQ(o.lines.CountItems(), c.lines) << "mode " << c.mode;
    EXPECT_EQ(o.dots.CountItems(), c.dots) << "mode " << c.mode;
    if (c.mode == 2) {
      EXPECT_EQ(o.lines[4].first, 4);
      EXPECT_EQ(o.lines[4].second, 0);
    }
  }
}

// With normals the file's vertices are kept and shared; without them glTF
// asks for flat faces, each triangle with corners of its own.
TEST(GltfPrimitives, VerticesAreSharedOnlyWhenTheFileGivesNormals)
{
  for (bool normals : {true, false}) {
    Model m;
    m.Place(Json::array({Square(m, normals)}));
    readertest::Result r = RunGlb(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    const pObject& o = *r.scene->objects[0];
    EXPECT_EQ(o.CountFaces(), 2);
    EXPECT_EQ(o.CountVertices(), normals ? 4 : 6);
  }
}

TEST(GltfPrimitives, PrimitivesOnTheSameAttributesShareVertices)
{
  Model m;
  Json square = Square(m);
  // The copy names the same POSITION and NORMAL accessors, which is what lets the reader share the
  // vertices; only its indices are new.
  Json second = square;
  second["indices"] = m.Indices({0, 2, 1});
  m.Place(Json::array({square, second}));
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pObject& o = *r.scene->objects[0];
  EXPECT_EQ(o.CountVertices(), 4);
  EXPECT_EQ(o.CountFaces(), 3);
  // Faces come in the order of the primitives: 0 and 1 are the square's, 2 is the second
  // primitive's, with its corners in the file's order.
  EXPECT_EQ(Corners(*o.faces[2]), (std::vector<int32>{0, 2, 1}));
}

namespace {

// Compares the components as they are, without normalizing n, so a normal of the right direction
// but the wrong length fails too.
void ExpectNormalNear(const pVector3& n, double x, double y, double z, const std::string& what)
{
  EXPECT_NEAR(n.x, x, 1e-5) << what;
  EXPECT_NEAR(n.y, y, 1e-5) << what;
  EXPECT_NEAR(n.z, z, 1e-5) << what;
}

}  // namespace

// The file's normals are kept, turned as the node turns its surfaces: by
// the inverse transpose, so a stretch tilts them the other way and a mirror
// keeps them facing out.
TEST(GltfNormals, TheFilesNormalsAreKeptAsTheNodeTurnsTheirSurfaces)
{
  // The sine and cosine of 45 degrees: the quaternion (0, 0, h, h) is 90 degrees about Z, and (h,
  // 0, h) is (1, 0, 1) at length 1.
  const double h = std::sqrt(0.5);
  struct Case {
    const char* name;
    Json node;
    double x, y, z;
  };
  // In the stretch, the inverse transpose of the scale (2, 1, 1) takes (1, 0, 1) to (0.5, 0, 1),
  // which at length 1 is (1, 0, 2) / sqrt(5); the plain matrix would give (2, 0, 1) and tilt it
  // the wrong way. Moving and shrinking evenly leave a direction as it is.
  const Case cases[] = {
      {"plain", Json::object(), h, 0, h},
      {"turned about Z", {{"rotation", {0, 0, h, h}}}, 0, h, h},
      {"stretched along X", {{"scale", {2, 1, 1}}}, 1 / std::sqrt(5.0), 0, 2 / std::sqrt(5.0)},
      {"mirrored in X", {{"scale", {-1, 1, 1}}}, -h, 0, h},
      {"moved and shrunk", {{"translation", {5, 5, 5}}, {"scale", {0.1, 0.1, 0.1}}}, h, 0, h},
  };
  for (const Case& c : cases) {
    Model m;
    Json p = Square(m);
    // Neither of length 1 nor at right angles to the square, so normals copied without normalizing
    // or computed from the faces would fail the check.
    p["attributes"]["NORMAL"] = m.Vec3({1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1});
    m.Place(Json::array({p}), c.node);
    readertest::Result r = RunGlb(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    const pObject& o = *r.scene->objects[0];
    EXPECT_TRUE(o.givenNormals) << c.name;
    ASSERT_EQ(o.normals->CountItems(), 4) << c.name;
    for (int32 v = 0; v < 4; v++)
      ExpectNormalNear((*o.normals)[v], c.x, c.y, c.z,
                       std::string(c.name) + " vertex " + std::to_string(v));
  }
}

// Faces the file leaves flat beside smooth ones get their own normals; a
// mesh with no normals at all leaves them to the scene.
TEST(GltfNormals, FlatFacesBesideSmoothOnesAndMeshesWithoutNormals)
{
  Model m;
  Json smooth = Square(m);
  smooth["attributes"]["NORMAL"] = m.Vec3({1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0});
  Json flat = Square(m, false);
  // This square lies in x = 0 and turns counter-clockwise seen from +X, so its computed normal,
  // (0, 1, 0) x (0, 1, 1), is (1, 0, 0), the same as the smooth square's given ones. All ten
  // normals can then be checked against one value.
  flat["attributes"]["POSITION"] = m.Vec3({0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1});
  int mixed = m.Add("meshes", {{"name", "mixed"}, {"primitives", Json::array({smooth, flat})}});
  int bare = m.Add("meshes", {{"name", "bare"}, {"primitives", Json::array({Square(m, false)})}});
  m.json["scenes"] = Json::array(
      {{{"nodes", {m.Add("nodes", {{"mesh", mixed}}), m.Add("nodes", {{"mesh", bare}})}}}});
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pObject& o = *readertest::ObjectNamed(*r.scene, "mixed");
  EXPECT_TRUE(o.givenNormals);
  // 4 shared vertices of the smooth square and 6 corners of the flat one.
  ASSERT_EQ(o.CountVertices(), 10);
  ASSERT_EQ(o.normals->CountItems(), 10);
  for (int32 v = 0; v < 10; v++)
    ExpectNormalNear((*o.normals)[v], 1, 0, 0, "vertex " + std::to_string(v));
  EXPECT_FALSE(readertest::ObjectNamed(*r.scene, "bare")->givenNormals);
}

// One mesh is shown through two nodes, and each gives an object of its own in world coordinates,
// named after the node and not the mesh. Node b hangs below an unnamed node, so its place comes
// from two transforms.
TEST(GltfNodes, MeshesArePlacedByEveryNodeInWorldCoordinates)
{
  Model m;
  int mesh = m.Add("meshes", {{"primitives", Json::array({Square(m)})}, {"name", "tile"}});
  m.Add("nodes", {{"name", "a"}, {"mesh", mesh}, {"translation", {10, 0, 0}}});
  // 90 degrees about Z, then scaled by 2 and moved up.
  m.Add("nodes", {{"name", "b"},
                  {"mesh", mesh},
                  {"rotation", {0, 0, std::sqrt(0.5), std::sqrt(0.5)}},
                  {"scale", {2, 2, 2}}});
  // The matrix runs column by column, so the last four numbers hold the move by (0, 5, 0). This is
  // node 2; its child, node 1, stands before it in the list and is reached only through it, as the
  // scene lists 0 and 2.
  m.Add("nodes", {{"children", {1}}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1}}});
  m.json["scenes"] = Json::array({{{"nodes", {0, 2}}}});
  readertest::Result r = RunGltf(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  Unfit(*r.scene);
  ASSERT_EQ(r.scene->objects.CountItems(), 2);
  const pObject& a = *readertest::ObjectNamed(*r.scene, "a");
  const pObject& b = *readertest::ObjectNamed(*r.scene, "b");
  ExpectPointNear((*a.vertices)[2], 11, 1, 0, 1e-4f);
  // (1, 1, 0) turned to (-1, 1, 0), doubled, moved up by 5.
  ExpectPointNear((*b.vertices)[2], -2, 7, 0, 1e-4f);
}

// A scale of -1 on one axis has a negative determinant: the mirrored corners in the file's order
// 0, 1, 2 would turn clockwise seen from the side the normal faces. The reader swaps the last two
// to keep the face's front where its normal is.
TEST(GltfNodes, AMirroringTransformTurnsFacesOver)
{
  Model m;
  m.Place(Json::array({Square(m)}), {{"scale", {-1, 1, 1}}});
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  EXPECT_EQ(Corners(*r.scene->objects[0]->faces[0]), (std::vector<int32>{0, 2, 1}));
}

TEST(GltfNodes, WithoutScenesEveryRootIsShownAndNodesOutsideTheSceneAreNot)
{
  Model m;
  int mesh = m.Add("meshes", {{"primitives", Json::array({Square(m)})}});
  m.Add("nodes", {{"name", "shown"}, {"mesh", mesh}});
  m.Add("nodes", {{"name", "other scene"}, {"mesh", mesh}});
  Model unscened = m;
  readertest::Result all = RunGlb(unscened);
  ASSERT_TRUE(all.Ok()) << all.errors;
  EXPECT_EQ(all.scene->objects.CountItems(), 2);
  // Scene 0 shows node 1 and scene 1 shows node 0, so a reader that ignored the scene entry and
  // took the first scene would return the wrong object. The copy above was made before this and
  // has two root nodes and no scene.
  m.json["scenes"] = Json::array({{{"nodes", {1}}}, {{"nodes", {0}}}});
  m.json["scene"] = 1;
  readertest::Result one = RunGlb(m);
  ASSERT_TRUE(one.Ok()) << one.errors;
  ASSERT_EQ(one.scene->objects.CountItems(), 1);
  EXPECT_STREQ(one.scene->objects[0]->name, "shown");
}

TEST(GltfAccessors, IntegersNormalizedQuantizedAndInterleaved)
{
  Model m;
  // Interleaved: a short position (quantized, not normalized) and a
  // normalized unsigned byte texture coordinate, 12 bytes a vertex.
  std::string bytes;
  const int16_t positions[3][3] = {{0, 0, 0}, {300, 0, 0}, {0, 300, 0}};
  const uint8_t uvs[3][2] = {{0, 0}, {255, 0}, {0, 51}};
  // A vertex is 6 bytes of position, 2 of padding, 2 of texture coordinate and 2 of padding, which
  // puts the coordinate at offset 8 and the next vertex at 12.
  for (int v = 0; v < 3; v++) {
    bytes += Raw(std::vector<int16_t>(positions[v], positions[v] + 3));
    bytes += std::string(2, '\0');
    bytes += Raw(std::vector<uint8_t>(uvs[v], uvs[v] + 2));
    bytes += std::string(2, '\0');
  }
  int view = m.View(bytes, 12);
  int position = m.Accessor(view, kShort, "VEC3", 3);
  int uv = m.Accessor(view, kUByte, "VEC2", 3, {{"byteOffset", 8}, {"normalized", true}});
  m.Place(Json::array({{{"attributes", {{"POSITION", position}, {"TEXCOORD_0", uv}}}}}));
  // glTF allows positions as shorts only with this extension. Listed as required too, it has to be
  // known to the reader for the file to be accepted.
  m.json["extensionsUsed"] = {"KHR_mesh_quantization"};
  m.json["extensionsRequired"] = {"KHR_mesh_quantization"};
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  Unfit(*r.scene);
  const pObject& o = *r.scene->objects[0];
  ASSERT_EQ(o.CountVertices(), 3);
  ExpectPointNear((*o.vertices)[1], 300, 0, 0, 1e-2f);
  ASSERT_EQ(o.texPoints.CountItems(), 3);
  // t runs up in the scene: 1 - v.
  EXPECT_FLOAT_EQ(o.texPoints[1].s, 1.0f);
  EXPECT_FLOAT_EQ(o.texPoints[1].t, 1.0f);
  // 51 / 255 is 0.2, so vertex 2 ends at t = 1 - 0.2 = 0.8.
  EXPECT_FLOAT_EQ(o.texPoints[2].t, 0.8f);
}

TEST(GltfAccessors, SparseValuesReplaceTheirElements)
{
  for (bool base : {true, false}) {
    Model m;
    // Without a buffer view the accessor starts as zeros, and only the sparse part gives it
    // values.
    int position =
        base ? m.Vec3({0, 0, 0, 1, 0, 0, 1, 1, 0})
             : m.Add("accessors", {{"componentType", kFloat}, {"count", 3}, {"type", "VEC3"}});
    // Replaces elements 1 and 2 by (4, 0, 0) and (4, 4, 0); element 0 stays (0, 0, 0) from either
    // base.
    m.json["accessors"][position]["sparse"] = {
        {"count", 2},
        {"indices",
         {{"bufferView", m.View(Raw(std::vector<uint8_t>{1, 2}))}, {"componentType", kUByte}}},
        {"values", {{"bufferView", m.View(Raw(std::vector<float>{4, 0, 0, 4, 4, 0}))}}}};
    m.Place(Json::array({{{"attributes", {{"POSITION", position}}}}}));
    readertest::Result r = RunGlb(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    Unfit(*r.scene);
    const pObject& o = *r.scene->objects[0];
    ExpectPointNear((*o.vertices)[0], 0, 0, 0, 1e-4f);
    ExpectPointNear((*o.vertices)[2], 4, 4, 0, 1e-4f);
  }
}

TEST(GltfAccessors, TextureCoordinatesRunBesideEveryVertex)
{
  Model m;
  Json plain = Square(m, false);
  Json textured = Square(m, false);
  textured["attributes"]["TEXCOORD_0"] = m.Vec2({0, 0, 1, 0, 1, 1, 0, 1});
  // The textured square stands between two without coordinates, so the reader has to fill in
  // texture points both before and after the real ones to keep the two lists in step.
  m.Place(Json::array({plain, textured, plain}));
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pObject& o = *r.scene->objects[0];
  EXPECT_EQ(o.texPoints.CountItems(), o.CountVertices());
  EXPECT_EQ(o.CountVertices(), 18);
}

TEST(GltfBuffers, DataUrisAndFilesInSubfoldersByTheirEncodedNames)
{
  Model m;
  m.Place(Json::array({Square(m)}));
  readertest::Reader reader("gltf");
  std::string encoded = Base64(m.bin);
  readertest::TempDir dir;
  readertest::Result inline_ = reader.Run(
      dir.Write("inline.gltf", m.Gltf("data:application/gltf-buffer;base64," + encoded)));
  EXPECT_TRUE(inline_.Ok()) << inline_.errors;
  // The folder has a real space in its name while the uri writes it as %20: the file opens only if
  // the uri is decoded first.
  std::filesystem::create_directory(dir.Path() + "/data files");
  dir.Write("data files/square.bin", m.bin);
  readertest::Result beside =
      reader.Run(dir.Write("beside.gltf", m.Gltf("data%20files/square.bin")));
  EXPECT_TRUE(beside.Ok()) << beside.errors;
}

TEST(GltfMaterials, BaseColourOpacityAndTheDefault)
{
  Model m;
  Json square = Square(m);
  auto with = [&](Json material) {
    Json p = square;
    p["material"] = m.Add("materials", material);
    return p;
  };
  Json plain = square;
  // Opacity follows alphaMode, not the factor's 0.3 alone: without a mode the alpha is ignored and
  // opacity is 1, BLEND keeps 0.3, and MASK with a cutoff of 0.25 gives 1, since 0.3 reaches the
  // cutoff. The last primitive names no material and gets the default one.
  m.Place(Json::array({
      with({{"name", "opaque"},
            {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0, 0.3}}}},
            {"doubleSided", true}}),
      with({{"name", "blend"},
            {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 0.3}}}},
            {"alphaMode", "BLEND"}}),
      with({{"name", "cut"},
            {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 0.3}}}},
            {"alphaMode", "MASK"},
            {"alphaCutoff", 0.25}}),
      with({{"name", "glow"},
            {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 0, 1}}}},
            {"emissiveFactor", {0, 1, 0}}}),
      plain,
  }));
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pScene& s = *r.scene;
  const pMaterial* opaque = readertest::MaterialNamed(s, "opaque");
  ASSERT_NE(opaque, nullptr);
  // Linear 0.5 is sRGB 0.735.
  readertest::ExpectColorNear(opaque->diffuse, 1, 0.7354f, 0, 1e-3f);
  EXPECT_FLOAT_EQ(opaque->opacity, 1);
  EXPECT_TRUE(opaque->doubleSided);
  EXPECT_NEAR(readertest::MaterialNamed(s, "blend")->opacity, 0.3f, 1e-6);
  EXPECT_FLOAT_EQ(readertest::MaterialNamed(s, "cut")->opacity, 1);
  const pMaterial* glow = readertest::MaterialNamed(s, "glow");
  readertest::ExpectColor(glow->emission, 0, 1, 0);
  // The base colour is black, so the green here comes from the emission.
  readertest::ExpectColor(glow->diffuse, 0, 1, 0);
  const pMaterial* fallback = readertest::MaterialNamed(s, "default material");
  ASSERT_NE(fallback, nullptr);
  readertest::ExpectColor(fallback->diffuse, 1, 1, 1);
  readertest::ExpectColor(fallback->specular, 0, 0, 0);
}

TEST(GltfMaterials, TheBaseTextureWithItsSamplerAndTransform)
{
  Model m;
  Json p = Square(m);
  p["material"] =
      m.Add("materials",
            {{"pbrMetallicRoughness",
              {{"baseColorTexture",
                {{"index", 0},
                 {"extensions",
                  {{"KHR_texture_transform", {{"offset", {0.5, 0.25}}, {"scale", {2, 3}}}}}}}}}}});
  m.Add("textures", {{"source", 0}, {"sampler", 0}});
  m.Add("textures", {{"source", 1}});
  m.Add("images", {{"uri", "wood%20grain.png"}});
  m.Add("images", {{"bufferView", 0}, {"mimeType", "image/png"}});
  // 33071 is clamp to edge and 33648 mirrored repeat; a mirrored texture still counts as
  // repeating, so only S is expected not to.
  m.Add("samplers", {{"wrapS", 33071}, {"wrapT", 33648}});
  Json q = Square(m);
  q["material"] =
      m.Add("materials",
            {{"name", "held"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 1}}}}}});
  m.Place(Json::array({p, q}));
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pMaterial& wood = *r.scene->materials[0];
  EXPECT_STREQ(wood.name, "material 0");
  EXPECT_STREQ(wood.texture.name, "wood grain.png");
  EXPECT_FALSE(wood.texture.repeatS);
  EXPECT_TRUE(wood.texture.repeatT);
  EXPECT_FLOAT_EQ(wood.texture.scale[1], 3);
  // v' = 0.25 + 3 v is t' = 1 - v' = (1 - 0.25 - 3) + 3 t.
  EXPECT_FLOAT_EQ(wood.texture.offset[0], 0.5f);
  EXPECT_FLOAT_EQ(wood.texture.offset[1], -2.25f);
  // The image has neither name nor uri and is called by its index.
  EXPECT_STREQ(readertest::MaterialNamed(*r.scene, "held")->texture.name, "image 1");
}

// An image in a buffer view or a data URI comes with its bytes, read once
// for every material that shows it; one the file names stays a name.
TEST(GltfMaterials, ImagesTheFileHoldsComeWithTheirBytes)
{
  // The PNG signature followed by plain text: no picture could be decoded from it, so the test
  // passes only if the reader hands the bytes over as they are.
  const std::string held = "\x89PNG\r\n\x1a\n held", inUri = "\x89PNG\r\n\x1a\n in a uri";
  for (bool glb : {true, false}) {
    Model m;
    int view = m.View(held);
    m.Add("images", {{"bufferView", view}, {"mimeType", "image/png"}});
    m.Add("images", {{"uri", "data:image/png;base64," + Base64(inUri)}});
    m.Add("images", {{"uri", "beside.png"}});
    Json primitives = Json::array();
    // Each pass adds one texture and one primitive, so the number of primitives so far is also the
    // new texture's index. The fourth pass goes back to image 0 through a texture and a material
    // of its own.
    for (int i : {0, 1, 2, 0}) {
      m.Add("textures", {{"source", i}});
      Json p = Square(m);
      p["material"] =
          m.Add("materials",
                {{"name", "m" + std::to_string(primitives.size())},
                 {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", primitives.size()}}}}}});
      primitives.push_back(p);
    }
    m.Place(primitives);
    readertest::Result r = glb ? RunGlb(m) : RunGltf(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    auto bytes = [&](const char* name) {
      const pMaterial* material = readertest::MaterialNamed(*r.scene, name);
      return material->texture.data;
    };
    ASSERT_TRUE(bytes("m0") && bytes("m1"));
    EXPECT_EQ(std::string(bytes("m0")->begin(), bytes("m0")->end()), held);
    EXPECT_EQ(std::string(bytes("m1")->begin(), bytes("m1")->end()), inUri);
    EXPECT_EQ(bytes("m2"), nullptr);
    EXPECT_STREQ(readertest::MaterialNamed(*r.scene, "m2")->texture.name, "beside.png");
    // Compares the handles, not the contents: m3 must hold the very same data as m0, not a second
    // copy.
    EXPECT_EQ(bytes("m3"), bytes("m0"));
  }
}

TEST(GltfMaterials, VertexColoursMakeAMaterialForEachColour)
{
  Model m;
  Json p = Square(m);
  // Vertices 0 to 2 are red and 3 is blue, so face 0 (0, 1, 2) is of one colour and face 1 (0, 2,
  // 3) is mixed. The scene has its materials on faces, not on vertices, so the mixed face needs a
  // material of its own.
  p["attributes"]["COLOR_0"] =
      m.Values(std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255},
               kUByte, "VEC4", 4, {{"normalized", true}});
  m.Place(Json::array({p}));
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pObject& o = *r.scene->objects[0];
  // Face 0's corners are all red; face 1 has a blue corner.
  readertest::ExpectColor(o.faces[0]->material->diffuse, 1, 0, 0);
  EXPECT_NE(o.faces[0]->material, o.faces[1]->material);
  EXPECT_EQ(r.scene->materials.CountItems(), 2);
}

TEST(GltfLightsAndCamera, PunctualLightsAtTheirNodesAndTheFirstCamera)
{
  Model m;
  m.Place(Json::array({Square(m)}));
  m.json["extensions"]["KHR_lights_punctual"]["lights"] = {
      {{"type", "directional"}, {"name", "sun"}},
      {{"type", "point"}, {"color", {1, 0, 0}}, {"intensity", 0.5}},
      {{"type", "spot"}, {"spot", {{"outerConeAngle", 0.5}}}}};
  auto node = [&](int light, Json place) {
    place["extensions"]["KHR_lights_punctual"]["light"] = light;
    m.json["scenes"][0]["nodes"].push_back(m.Add("nodes", place));
  };
  // The sun shines down: its -Z turned onto -Y.
  node(0, {{"rotation", {-std::sqrt(0.5), 0, 0, std::sqrt(0.5)}}});
  node(1, {{"translation", {0, 0, 3}}});
  node(2, {{"translation", {1, 1, 1}}});
  m.json["cameras"] = {{{"type", "perspective"}, {"perspective", {{"yfov", 1}, {"znear", 0.1}}}}};
  m.json["scenes"][0]["nodes"].push_back(
      m.Add("nodes", {{"camera", 0}, {"translation", {0.5, 0.5, 4}}}));
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pScene& s = *r.scene;
  ASSERT_EQ(s.lights.CountItems(), 3);
  ASSERT_TRUE(s.lights[0]->IsDirectional());
  // The scene keeps the direction towards the light, the reverse of the file's: light shining
  // along -Y gives +Y.
  const pVector3& toward = static_cast<const pDirectionalLight*>(s.lights[0])->direction;
  EXPECT_NEAR(toward.y, 1, 1e-5);
  // Unnamed lights are numbered from 1, so the file's light 1 is called light 2.
  EXPECT_STREQ(s.lights[1]->name, "light 2");
  // Colour times intensity, 1 x 0.5. Unlike a material's base colour it isn't converted to sRGB,
  // which would give 0.735.
  readertest::ExpectColor(s.lights[1]->diffuse, 0.5f, 0, 0);
  ASSERT_TRUE(s.lights[2]->IsSpotlight());
  // The file's cone angle is in radians, the scene's in degrees: 0.5 becomes about 28.65.
  EXPECT_NEAR(static_cast<const pSpotlight*>(s.lights[2])->cutoff, 0.5 * 180 / M_PI, 1e-3);
  // The camera looks down -Z from +Z; the view keeps it point-mirrored.
  EXPECT_NEAR(s.view.n.z, 1, 1e-5);
  EXPECT_NEAR(s.view.v.y, 1, 1e-5);
}

TEST(GltfSkins, AJointMovesItsVertices)
{
  Model m;
  Json p = Square(m);
  // The numbers are places in the skin's joints list, not nodes: 0 is node 1, root, and 1 is node
  // 2, raised. Vertices 0 and 3 follow root, vertex 1 follows raised, and vertex 2 takes half of
  // each. Entries of weight 0 have no effect.
  p["attributes"]["JOINTS_0"] = m.Values(
      std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, kUByte, "VEC4", 4);
  p["attributes"]["WEIGHTS_0"] = m.Values(
      std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 0.5, 0.5, 0, 0, 1, 0, 0, 0}, kFloat, "VEC4", 4);
  int mesh = m.Add("meshes", {{"primitives", Json::array({p})}});
  // The skinned node's own transform does not apply; joint 1 stands 2 up.
  m.Add("nodes", {{"mesh", mesh}, {"skin", 0}, {"translation", {100, 0, 0}}});
  m.Add("nodes", {{"name", "root"}, {"children", {2}}});
  m.Add("nodes", {{"name", "raised"}, {"translation", {0, 2, 0}}});
  // No inverse bind matrices are given, which stands for identity, so a joint's world transform
  // applies to the vertices directly.
  m.Add("skins", {{"joints", {1, 2}}});
  m.json["scenes"] = Json::array({{{"nodes", {0, 1}}}});
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  Unfit(*r.scene);
  const pObject& o = *r.scene->objects[0];
  ExpectPointNear((*o.vertices)[0], 0, 0, 0, 1e-4f);
  ExpectPointNear((*o.vertices)[1], 1, 2, 0, 1e-4f);
  // Half of (1, 1, 0), where root leaves the vertex, and half of (1, 3, 0), where raised puts it.
  ExpectPointNear((*o.vertices)[2], 1, 2, 0, 1e-4f);
}

// A joint turned a quarter about Z turns its vertices' normals with them;
// a vertex halfway between two joints gets the mean of their turns.
TEST(GltfSkins, TheJointsTurnTheNormals)
{
  const double h = std::sqrt(0.5);
  Model m;
  Json p = Square(m);
  p["attributes"]["NORMAL"] = m.Vec3({1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0});
  p["attributes"]["JOINTS_0"] = m.Values(
      std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, kUByte, "VEC4", 4);
  p["attributes"]["WEIGHTS_0"] = m.Values(
      std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 0.5, 0.5, 0, 0, 1, 0, 0, 0}, kFloat, "VEC4", 4);
  int mesh = m.Add("meshes", {{"primitives", Json::array({p})}});
  m.Add("nodes", {{"mesh", mesh}, {"skin", 0}});
  m.Add("nodes", {{"name", "still"}});
  m.Add("nodes", {{"name", "turned"}, {"rotation", {0, 0, h, h}}});
  m.Add("skins", {{"joints", {1, 2}}});
  m.json["scenes"] = Json::array({{{"nodes", {0, 1, 2}}}});
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pObject& o = *r.scene->objects[0];
  ASSERT_TRUE(o.givenNormals);
  ExpectNormalNear((*o.normals)[0], 1, 0, 0, "vertex 0, joint 0");
  ExpectNormalNear((*o.normals)[1], 0, 1, 0, "vertex 1, joint 1");
  // The mean of (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0), about 0.707 long, so it has to be
  // normalized again to give h.
  ExpectNormalNear((*o.normals)[2], h, h, 0, "vertex 2, both");
}

TEST(GltfMorphTargets, TheWeightsOfTheNodeOrTheMeshMoveTheVertices)
{
  for (bool byNode : {false, true}) {
    Model m;
    Json p = Square(m);
    // The target moves every vertex by 1 along Z, so the z of vertex 0, which starts at 0, equals
    // the weight in use.
    p["targets"] = {{{"POSITION", m.Vec3({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})}}};
    Json mesh = {{"primitives", Json::array({p})}, {"weights", {0.5}}};
    int index = m.Add("meshes", mesh);
    Json node = {{"mesh", index}};
    // The node's weights replace the mesh's instead of adding to them: z becomes 2, not 2.5.
    if (byNode)
      node["weights"] = {2};
    m.json["scenes"] = Json::array({{{"nodes", {m.Add("nodes", node)}}}});
    readertest::Result r = RunGlb(m);
    ASSERT_TRUE(r.Ok()) << r.errors;
    Unfit(*r.scene);
    EXPECT_NEAR((*r.scene->objects[0]->vertices)[0].z, byNode ? 2 : 0.5, 1e-4);
  }
}

TEST(GltfMorphTargets, TheWeightsTurnTheNormalsToo)
{
  Model m;
  Json p = Square(m);
  // A target holds differences: (0, 0, 1) plus 1 x (1, 0, 0) is (1, 0, 1), which at length 1 has
  // sqrt(0.5) in x and z.
  p["targets"] = {{{"NORMAL", m.Vec3({1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0})}}};
  m.Place(Json::array({p}), {{"weights", {1}}});
  readertest::Result r = RunGlb(m);
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pObject& o = *r.scene->objects[0];
  ASSERT_TRUE(o.givenNormals);
  EXPECT_NEAR((*o.normals)[3].x, std::sqrt(0.5), 1e-5);
  EXPECT_NEAR((*o.normals)[3].z, std::sqrt(0.5), 1e-5);
}

TEST(GltfFormat, TakesGltfJsonWhereverItsAssetStandsAndRefusesOtherJson)
{
  readertest::Reader reader("gltf");
  // Only SetInput is checked here: a top-level key of glTF is enough to take the file, even
  // without the asset that Parse asks for.
  EXPECT_EQ(reader.RunBytes("{\"accessors\": []}", "a.gltf").setInput, 0);
  // A byte order mark and white space come first and the asset last, so looking at the file's
  // first bytes is not enough.
  EXPECT_EQ(
      reader
          .RunBytes("\xEF\xBB\xBF {\n \"scenes\": [], \"asset\": {\"version\": \"2.0\"}}", "b.gltf")
          .setInput,
      0);
  readertest::ExpectRefused(
      reader.RunBytes("{\"name\": \"package\", \"version\": \"1.0\"}", "p.json"));
  readertest::ExpectRefused(reader.RunBytes("[1, 2, 3]", "list.gltf"));
  readertest::ExpectRefused(reader.RunBytes("glT", "short.glb"));
}

// The samples of compressed data hold the same torus: Draco's and meshopt's
// decoders give the vertices within their quantization of the plain ones.
TEST(GltfCompression, DracoAndMeshoptDecodeTheSameTorus)
{
  readertest::Reader reader("gltf");
  for (const char* name : {"draco-torus.glb", "meshopt-torus.glb"}) {
    readertest::Result r = reader.Run(std::string(VELURN_SAMPLES_DIR) + "/gltf/" + name);
    ASSERT_TRUE(r.Ok()) << name << ": " << r.errors;
    ASSERT_EQ(r.scene->objects.CountItems(), 1);
    const pObject& o = *r.scene->objects[0];
    EXPECT_EQ(o.CountFaces(), 1024) << name;
    EXPECT_EQ(o.CountVertices(), 512) << name;
    Unfit(*r.scene);
    // Every vertex lies on the tube of radius 0.35 round the unit circle of
    // the torus, tilted about X by the node, its normal pointing away from
    // the tube's middle.
    ASSERT_TRUE(o.givenNormals) << name;
    for (int32 v = 0; v < o.CountVertices(); v++) {
      const pPoint3& p = (*o.vertices)[v];
      // Turns the point back by -45 degrees about X, undoing the node's tilt, so that the torus's
      // axis is Y.
      double c = std::cos(-M_PI / 4), s = std::sin(-M_PI / 4);
      double y = c * p.y - s * p.z, z = s * p.y + c * p.z;
      // The distance from the axis. Less the circle's radius of 1 it is the offset from the tube's
      // middle within the circle's plane, and together with y it gives the distance to that
      // middle, 0.35.
      double across = std::sqrt(double(p.x) * p.x + z * z);
      double ring = across - 1;
      ASSERT_NEAR(std::sqrt(ring * ring + y * y), 0.35, 2e-3) << name << " vertex " << v;
      const pVector3& n = (*o.normals)[v];
      double ny = c * n.y - s * n.z, nz = s * n.y + c * n.z;
      // The nearest point of the tube's middle is (x, 0, z) / across. The dot product of the
      // normal with the way from there to the vertex, over 0.35, is the cosine of the angle
      // between them; above 0.98 means within about 11 degrees.
      double out = (n.x * (p.x - p.x / across) + ny * y + nz * (z - z / across)) / 0.35;
      ASSERT_GT(out, 0.98) << name << " vertex " << v;
    }
  }
}

namespace {

// Keeps every progress report.
class Reports : public QEVappliInterface {
public:
  int32 Progress(float done, float total, float) override
  {
    seen.push_back({done, total});
    return 0;
  }
  int32 ReportMessage(int32, const char*) override { return 0; }

  std::vector<std::pair<float, float>> seen;
};

}  // namespace

// The read's reports rise to their end once, the files beside the model
// counted in, before the processing reports (of a total of 1) start.
TEST(GltfProgress, TheReadRisesToItsEndOnceBeforeTheProcessing)
{
  Model m;
  std::vector<float> positions;
  std::vector<uint32_t> indices;
  // A grid of 500 by 400 vertices with one triangle for each cell. The last column and row start
  // no cell, so i + 501, the vertex one across and one down, is at most 199999. Positions, normals
  // and indices come to about 7 MB, and the indices need 32 bits, as they pass 65535.
  for (uint32_t i = 0; i < 200000; i++) {
    positions.insert(positions.end(), {float(i % 500), float(i / 500), float(i % 7)});
    if (i % 500 < 499 && i / 500 < 399)
      indices.insert(indices.end(), {i, i + 1, i + 501});
  }
  Json p = {{"attributes", {{"POSITION", m.Vec3(positions)}, {"NORMAL", m.Vec3(positions)}}},
            {"indices", m.Values(indices, kUInt, "SCALAR", 1)}};
  m.Place(Json::array({p}));
  readertest::Reader reader("gltf");
  readertest::TempDir dir;
  dir.Write("model.bin", m.bin);
  for (const std::string& path :
       {dir.Write("model.glb", m.Glb()), dir.Write("model.gltf", m.Gltf("model.bin"))}) {
    // As the viewer does: the reports of the parse, not of the check.
    std::unique_ptr<QEVparser> parser(reader.NewParser());
    entry_ref ref;
    BEntry(path.c_str()).GetRef(&ref);
    ASSERT_EQ(parser->SetInput(ref, 0), 0);
    Reports reports;
    parser->SetAppliInterface(&reports);
    ASSERT_EQ(parser->Parse(), 0);
    // DetachData hands the parsed scene over to the caller, so it must be deleted here.
    delete static_cast<pScene*>(parser->DetachData());
    // A total of exactly 1 marks the first processing report; what comes before it belongs to the
    // read.
    auto processing = std::find_if(reports.seen.begin(), reports.seen.end(),
                                   [](const auto& s) { return s.second == 1.0f; });
    // Without at least one report of the read the loop below would check nothing.
    ASSERT_NE(processing, reports.seen.begin()) << path;
    float last = 0;
    for (auto s = reports.seen.begin(); s != processing; ++s) {
      EXPECT_GE(s->first / s->second, last) << path;
      last = s->first / s->second;
      // Done equals total at the last report of the read and at no earlier one, even for the
      // .gltf, where a second file is read after the first.
      EXPECT_EQ(s->first == s->second, s + 1 == processing) << path;
    }
  }
}
