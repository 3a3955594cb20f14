/*
 * Turns an object into GL buffers and draws it from them as dots, lines or faces. The constructor
 * fills one point buffer and one index buffer for dots and segments; face indices wait until a
 * drawing first asks for their pass. That drawing groups faces into runs, bounds triangles and
 * quads chunk by chunk, and adds normal cones once culling is on. Each drawing then sets material
 * and texture per run, drops chunks the view or the culling rules out, and sends the rest in
 * pieces sized so that a cancel is noticed soon. Once a compile is cut short, fCancelled stays set
 * and every drawing call returns early.
 */
#define GL_GLEXT_PROTOTYPES
#include "viewer/render/ObjectGeometry.h"

#include "viewer/render/FaceTriangles.h"
#include "viewer/render/Frustum.h"
#include "viewer/render/LightingProgram.h"

#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

// UploadPoints reads three floats starting at the address of x, which holds only while x, y and z
// are the whole struct.
static_assert(sizeof(pPoint3) == 3 * sizeof(float) && sizeof(pVector3) == 3 * sizeof(float),
              "points are uploaded as packed float triples");

namespace {

// With a buffer bound, GL reads the pointer argument of its array and element calls as a byte
// offset into that buffer.
const void* byte_offset(size_t bytes)
{
  return reinterpret_cast<const void*>(uintptr_t(bytes));
}

// A face without a material counts as opaque, and so does an opacity of exactly 1. The
// constructor's count and BuildPass's choice both rest on this test, so they have to agree.
bool is_transparent(const pFace& face)
{
  return face.material != nullptr && face.material->opacity < 1.0f;
}

bool takes(FacePass pass, const pFace& face)
{
  switch (pass) {
    case FacePass::kOpaque:
      return !is_transparent(face);
    case FacePass::kTransparent:
      return is_transparent(face);
    default:
      return true;
  }
}

// Triangles and quads have a fixed number of corners, so a whole run fits in one index range. A
// polygon's length varies, so each one needs its own count and offset.
uint32 primitive_of(const pFace& face)
{
  if (face.IsTriangle())
    return GL_TRIANGLES;
  return face.IsQuad() ? GL_QUADS : GL_POLYGON;
}

// Every colour carries the opacity as alpha, so that blended faces weigh by
// their material's opacity, lit or not.
void send_material(const pMaterial& m)
{
  float alpha = pSpectra::ComponentClamp(m.opacity, 0.0f, 1.0f);
  auto send = [alpha](GLenum what, const pSpectra& c) {
    GLfloat rgba[4] = {c.r, c.g, c.b, alpha};
    glMaterialfv(GL_FRONT_AND_BACK, what, rgba);
  };
  send(GL_AMBIENT, m.ambient);
  send(GL_DIFFUSE, m.diffuse);
  send(GL_SPECULAR, m.specular);
  send(GL_EMISSION, m.emission);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
  // Unlit drawing takes its colour from here, since GL lighting reads the material instead. The
  // added half rounds alpha to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
  pColor c(m.diffuse);
  glColor4ub(c.r, c.g, c.b, GLubyte(alpha * 255.0f + 0.5f));
}

}  // namespace

// The cancel flag is kept by pointer and read again at every drawing, so it must outlive this
// object. Line indices refer to positions in the point buffer, so the points go first.
ObjectGeometry::ObjectGeometry(const pObject& object, const std::atomic<bool>* cancel)
    : fKey(KeyOf(object)),
      fCancel(cancel),
      fVertexCount(object.CountVertices()),
      fLinePointCount(object.linePoints.CountItems()),
      fFaceCount(object.CountFaces())
{
  // This count lets HasFaces answer without building a pass, and lets PassFor see when one pass
  // can serve for all. Null entries stay in fFaceCount and are skipped when a pass is built.
  for (int32 i = 0; i < fFaceCount; i++) {
    if (Stop(i))
      return;
    if (object.faces[i] != nullptr && is_transparent(*object.faces[i]))
      fTransparentFaces++;
  }
  UploadPoints(object);
  if (!fCancelled)
    UploadLines(object);
}

// The GL context must be current here as well. A name of 0 means the buffer was never made, as for
// a pass nobody drew.
ObjectGeometry::~ObjectGeometry()
{
  for (Pass& pass : fPasses) {
    if (pass.indexBuffer != 0)
      glDeleteBuffers(1, &pass.indexBuffer);
  }
  if (fLineBuffer != 0)
    glDeleteBuffers(1, &fLineBuffer);
  if (fPointBuffer != 0)
    glDeleteBuffers(1, &fPointBuffer);
}

ObjectGeometry::Key ObjectGeometry::KeyOf(const pObject& object)
{
  // Zeroed first, because the comparison covers every field and a missing list leaves its serial
  // and count untouched.
  Key key{};
  key.vertices = object.vertices;
  key.normals = object.normals;
  if (object.vertices != nullptr) {
    key.vertexSerial = object.vertices->Serial();
    key.vertexCount = object.vertices->CountItems();
  }
  if (object.normals != nullptr) {
    key.normalSerial = object.normals->Serial();
    key.normalCount = object.normals->CountItems();
  }
  key.linePointSerial = object.linePoints.Serial();
  key.linePointCount = object.linePoints.CountItems();
  key.dotSerial = object.dots.Serial();
  key.dotCount = object.dots.CountItems();
  key.lineSerial = object.lines.Serial();
  key.lineCount = object.lines.CountItems();
  key.faceCount = object.CountFaces();
  key.texPointSerial = object.texPoints.Serial();
  key.texPointCount = object.texPoints.CountItems();
  return key;
}

bool ObjectGeometry::Matches(const pObject& object) const
{
  return KeyOf(object) == fKey;
}

// Once set, fCancelled makes every later call return true without looking at the flag again. Step
// 0 is a multiple of kCheckEvery, so each loop looks at the flag at least on its first turn.
bool ObjectGeometry::Stop(int32 step)
{
  if (!fCancelled && step % kCheckEvery == 0 && fCancel != nullptr
      && fCancel->load(std::memory_order_relaxed))
    fCancelled = true;
  return fCancelled;
}

// Each point's position, normal and texture coordinates side by side, the
// vertices then the line points: one stream for the driver to fetch.
// Missing vertex normals and those of line points are zero.
void ObjectGeometry::UploadPoints(const pObject& object)
{
  // Line points follow the vertices directly: with 100 vertices, line point 3 is index 103.
  fFirstLinePoint = fVertexCount;
  size_t points = size_t(fVertexCount) + fLinePointCount;
  // fPointBuffer stays 0, which the drawing calls take as nothing to draw.
  if (points == 0)
    return;
  // Only one texture point per vertex will do, as a vertex finds its own by the same index. With
  // any other number the object is stored without texture coordinates.
  bool textured = fVertexCount > 0 && object.texPoints.CountItems() == fVertexCount;
  fPointFloats = textured ? 8 : 6;
  int32 normals = object.normals != nullptr ? object.normals->CountItems() : 0;
  // Normals beyond the last vertex are ignored, so that they cannot run into the line points'
  // space.
  normals = normals < fVertexCount ? normals : fVertexCount;
  std::vector<float> interleaved(points * size_t(fPointFloats), 0.0f);
  auto put = [&](size_t at, const float* xyz) {
    interleaved[at] = xyz[0];
    interleaved[at + 1] = xyz[1];
    interleaved[at + 2] = xyz[2];
  };
  for (int32 i = 0; i < fVertexCount; i++) {
    if (Stop(i))
      return;
    // With 8 floats a point, vertex 2 starts at 16, its normal at 19 and its texture coordinates
    // at 22.
    size_t at = size_t(i) * fPointFloats;
    put(at, &(*object.vertices)[i].x);
    if (i < normals)
      put(at + 3, &(*object.normals)[i].x);
    if (textured) {
      interleaved[at + 6] = object.texPoints[i].s;
      interleaved[at + 7] = object.texPoints[i].t;
    }
  }
  for (int32 i = 0; i < fLinePointCount; i++)
    put((size_t(fVertexCount) + i) * fPointFloats, &object.linePoints[i].x);
  // The buffer is made only after the copying loop, so a cancelled compile leaves no half-filled
  // buffer behind.
  glGenBuffers(1, &fPointBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, fPointBuffer);
  glBufferData(GL_ARRAY_BUFFER, interleaved.size() * sizeof(float), interleaved.data(),
               GL_STATIC_DRAW);
  // Left bound, the buffer would turn the client-memory pointers of later array calls into
  // offsets.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The dots, then both ends of every segment, as indices past the vertices.
void ObjectGeometry::UploadLines(const pObject& object)
{
  std::vector<uint32> indices;
  auto exists = [this](int32 i) { return i >= 0 && i < fLinePointCount; };
  for (int32 i = 0; i < object.dots.CountItems(); i++) {
    if (Stop(i))
      return;
    if (exists(object.dots[i]))
      indices.push_back(uint32(fFirstLinePoint + object.dots[i]));
  }
  // Counts the dots kept, not those in the object, because it also marks where the segments'
  // indices begin. With 4 dots kept and 3 segments, the buffer holds 10 indices and
  // fLineIndexCount is 6.
  fDotCount = int32(indices.size());
  for (int32 i = 0; i < object.lines.CountItems(); i++) {
    if (Stop(i))
      return;
    const pSegment& s = object.lines[i];
    if (exists(s.first) && exists(s.second)) {
      indices.push_back(uint32(fFirstLinePoint + s.first));
      indices.push_back(uint32(fFirstLinePoint + s.second));
    }
  }
  fLineIndexCount = int32(indices.size()) - fDotCount;
  if (indices.empty())
    return;
  glGenBuffers(1, &fLineBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fLineBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool ObjectGeometry::HasFaces(FacePass pass) const
{
  switch (pass) {
    case FacePass::kOpaque:
      return fTransparentFaces < fFaceCount;
    case FacePass::kTransparent:
      return fTransparentFaces > 0;
    default:
      return fFaceCount > 0;
  }
}

// Texture coordinates are fetched only for the objects that have them.
void ObjectGeometry::BindArrays() const
{
  // With the sizes above, positions start at byte 0, normals at 12 and texture coordinates at 24.
  // Only the texture coordinate array is switched here; the caller must already have enabled the
  // vertex and normal arrays.
  const GLsizei stride = fPointFloats * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, fPointBuffer);
  glVertexPointer(3, GL_FLOAT, stride, byte_offset(0));
  glNormalPointer(GL_FLOAT, stride, byte_offset(3 * sizeof(float)));
  if (fPointFloats > 6) {
    glTexCoordPointer(2, GL_FLOAT, stride, byte_offset(6 * sizeof(float)));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    // The array may still be on from an object with texture coordinates, and would then be fetched
    // through that object's pointer.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
}

// Nothing more is drawn once the drawing is cancelled.
bool ObjectGeometry::Drawable() const
{
  // Reads the flag without recording it in fCancelled: a complete object can be drawn again if the
  // flag is cleared.
  return !fCancelled && (fCancel == nullptr || !fCancel->load(std::memory_order_relaxed));
}

void ObjectGeometry::DrawDots() const
{
  if (fPointBuffer == 0 || !Drawable())
    return;
  BindArrays();
  if (fDotCount > 0) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fLineBuffer);
    glDrawElements(GL_POINTS, fDotCount, GL_UNSIGNED_INT, byte_offset(0));
  }
  // fFirstLinePoint equals the number of vertices, so this range stops just before the line
  // points.
  if (fFirstLinePoint > 0)
    glDrawArrays(GL_POINTS, 0, fFirstLinePoint);
}

void ObjectGeometry::DrawDotsAndLines() const
{
  // A line buffer exists only when some index named a line point, so the point buffer exists too.
  if (fLineBuffer == 0 || !Drawable())
    return;
  BindArrays();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fLineBuffer);
  if (fDotCount > 0)
    glDrawElements(GL_POINTS, fDotCount, GL_UNSIGNED_INT, byte_offset(0));
  if (fLineIndexCount > 0) {
    // Skips the dots: after 4 of them the segments start at byte 16.
    glDrawElements(GL_LINES, fLineIndexCount, GL_UNSIGNED_INT,
                   byte_offset(fDotCount * sizeof(uint32)));
  }
}

// The order matters: PassFor may compile and be cancelled, and BuildCones reads back the index
// buffer bound just before it. The array and index buffers stay bound on return.
void ObjectGeometry::DrawFaces(const pObject& object, FacePass pass, const Frustum* view,
                               const FaceStyle& style)
{
  if (fPointBuffer == 0 || !HasFaces(pass) || !Drawable())
    return;
  Pass& faces = PassFor(object, pass);
  if (fCancelled)
    return;
  BindArrays();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, faces.indexBuffer);
  // Culling only decides which chunks to leave out, and chunks are only tested against a view, so
  // without one the GL queries are spared.
  Culling culling = view != nullptr ? CurrentCulling() : Culling();
  if ((culling.counterClockwise || culling.clockwise) && !faces.conesBuilt)
    BuildCones(object, &faces);
  if (!fCancelled)
    DrawRuns(faces, view, culling, style);
}

// Light grey, as other viewers draw faces that name no material.
const pMaterial& ObjectGeometry::NoMaterial()
{
  // Never freed, so the reference stays valid until the process ends, and its fixed address lets
  // DrawRuns compare materials by pointer.
  static const pMaterial* none = [] {
    pMaterial* m = new pMaterial("no material");
    m->SetAmbientAndDiffuse(pSpectra(0.8f, 0.8f, 0.8f));
    m->specular.Set(0.3f, 0.3f, 0.3f);
    m->shininess = 40.0f;
    return m;
  }();
  return *none;
}

// A pass that takes every face, or none, is the pass of all faces.
ObjectGeometry::Pass& ObjectGeometry::PassFor(const pObject& object, FacePass pass)
{
  // Saves building the same indices twice. Asking for transparent faces when there are none would
  // yield all faces here, so HasFaces has to be asked first, as DrawFaces does.
  if (fTransparentFaces == 0 || fTransparentFaces == fFaceCount)
    pass = FacePass::kAll;
  Pass& faces = fPasses[int(pass)];
  if (!faces.built)
    BuildPass(object, pass, &faces);
  return faces;
}

// Walks the faces in object order, appending their indices to one list and opening a run whenever
// material or primitive changes. A polygon run counts polygons and starts at a place in
// polygonCounts; other runs count indices and start at a place in the index list.
void ObjectGeometry::BuildPass(const pObject& object, FacePass pass, Pass* out)
{
  std::vector<uint32> indices;
  indices.reserve(size_t(fFaceCount) * 3);
  // Concave faces are drawn as the triangles they are cut into.
  const pPoint3* points = object.vertices != nullptr ? object.vertices->Items() : nullptr;
  std::vector<uint32> cut;
  for (int32 i = 0; i < object.CountFaces(); i++) {
    if (Stop(i))
      return;
    if (object.faces[i] == nullptr)
      continue;
    const pFace& face = *object.faces[i];
    if (!face_triangles::Drawable(face, fVertexCount) || !takes(pass, face))
      continue;
    uint32 primitive = primitive_of(face);
    // An empty `cut` is the sign below that the face goes in with its own corners, so nothing may
    // remain from the previous face.
    cut.clear();
    // GL defines the filling of convex polygons only. A triangle cannot be concave and skips the
    // test.
    if (primitive != GL_TRIANGLES
        && !face_triangles::IsConvex(points, face.Indices(), face.CountVertices())) {
      face_triangles::Cut(points, face.Indices(), face.CountVertices(), &cut);
      primitive = GL_TRIANGLES;
    }
    bool polygon = primitive == GL_POLYGON;
    // Only the latest run is compared, which keeps the face order: materials A, A, B, A make three
    // runs.
    if (out->runs.empty() || out->runs.back().material != face.material
        || out->runs.back().primitive != primitive) {
      int32 first = polygon ? int32(out->polygonCounts.size()) : int32(indices.size());
      out->runs.push_back(Run{face.material, primitive, first, 0});
    }
    if (polygon) {
      out->polygonCounts.push_back(face.CountVertices());
      // Taken before the polygon's indices are appended, so it points at its first corner.
      out->polygonOffsets.push_back(byte_offset(indices.size() * sizeof(uint32)));
      out->runs.back().count++;
    } else {
      // Two quads add 8 to the count; a concave pentagon cut into three triangles adds 9.
      out->runs.back().count += cut.empty() ? face.CountVertices() : int32(cut.size());
    }
    if (cut.empty())
      indices.insert(indices.end(), face.Indices(), face.Indices() + face.CountVertices());
    else
      indices.insert(indices.end(), cut.begin(), cut.end());
  }
  // Set even when no face was taken, so that an empty pass is not built again at each drawing.
  out->built = true;
  if (indices.empty())
    return;
  CutIntoChunks(object, indices, out);
  out->indexCount = int32(indices.size());
  glGenBuffers(1, &out->indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out->indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32), indices.data(),
               GL_STATIC_DRAW);
}

namespace {

// The cone about the mean of the faces' unit normals, as wound: a quad's
// four corner triangles stand for whichever pair it is drawn as. Faces
// without area draw nothing and have no say.
// `normals` is room to work in.
NormalCone normal_cone(const pPoint3* points, const uint32* corners, int32 count, int32 perFace,
                       std::vector<std::array<double, 3>>& normals)
{
  // The first two rows split the quad along corners 0 and 2, the last two along 1 and 3. For
  // triangles only the first row is used.
  static const int kTriangles[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
  int triangles = perFace == 4 ? 4 : 1;
  normals.clear();
  double sum[3] = {0, 0, 0};
  for (int32 face = 0; face < count; face += perFace) {
    for (int t = 0; t < triangles; t++) {
      const pPoint3& a = points[corners[face + kTriangles[t][0]]];
      const pPoint3& b = points[corners[face + kTriangles[t][1]]];
      const pPoint3& c = points[corners[face + kTriangles[t][2]]];
      double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
      double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
      std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
      double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (length == 0)
        continue;
      double scale = 1 / length;
      for (int axis = 0; axis < 3; axis++) {
        n[axis] *= scale;
        sum[axis] += n[axis];
      }
      normals.push_back(n);
    }
  }
  NormalCone cone;
  double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  // Normals that cancel out, such as those of two opposite faces, have no mean direction to divide
  // by, so the cone stays as constructed.
  if (normals.empty() || length < 1e-6 * double(normals.size()))
    return cone;
  // The smallest cosine between the axis and a normal gives the widest spread. Normals (1,0,0) and
  // (0,1,0) sum to (1,1,0), of length 1.414, so cosine and sine are both about 0.707.
  double least = 1;
  for (const std::array<double, 3>& n : normals)
    least = std::min(least, (n[0] * sum[0] + n[1] * sum[1] + n[2] * sum[2]) / length);
  for (int axis = 0; axis < 3; axis++)
    cone.axis[axis] = float(sum[axis] / length);
  cone.cosSpread = float(least);
  cone.sinSpread = float(std::sqrt(std::max(0.0, 1 - least * least)));
  return cone;
}

}  // namespace

// Chunks of whole faces, each with the sphere about the box of its corners.
void ObjectGeometry::CutIntoChunks(const pObject& object, const std::vector<uint32>& indices,
                                   Pass* pass)
{
  const pPoint3* points = object.vertices->Items();
  for (Run& run : pass->runs) {
    // A polygon run's first and count do not refer to the index list; without chunks it is drawn
    // whole.
    if (run.primitive == GL_POLYGON)
      continue;
    int32 corners = run.primitive == GL_QUADS ? 4 : 3;
    // 96 indices for triangles, 128 for quads. A run of 100 triangles, 300 indices, becomes chunks
    // of 96, 96, 96 and 12.
    int32 step = kChunkFaces * corners;
    run.firstChunk = int32(pass->chunks.size());
    for (int32 first = run.first; first < run.first + run.count; first += step) {
      Chunk chunk{first, std::min(step, run.first + run.count - first), {}, 0, {}};
      const pPoint3& start = points[indices[first]];
      float low[3] = {start.x, start.y, start.z};
      float high[3] = {start.x, start.y, start.z};
      for (int32 i = first; i < first + chunk.count; i++) {
        const pPoint3& p = points[indices[i]];
        low[0] = std::min(low[0], p.x);
        low[1] = std::min(low[1], p.y);
        low[2] = std::min(low[2], p.z);
        high[0] = std::max(high[0], p.x);
        high[1] = std::max(high[1], p.y);
        high[2] = std::max(high[2], p.z);
      }
      // The radius is half the box's diagonal: a box of 2 by 4 by 4 has halves 1, 2 and 2, so the
      // radius is 3.
      float squares = 0;
      for (int axis = 0; axis < 3; axis++) {
        float half = (high[axis] - low[axis]) / 2;
        chunk.centre[axis] = low[axis] + half;
        squares += half * half;
      }
      chunk.radius = std::sqrt(squares);
      pass->chunks.push_back(chunk);
    }
    run.chunkCount = int32(pass->chunks.size()) - run.firstChunk;
  }
}

// From the indices as uploaded (the pass's buffer bound): they are not kept
// beside them.
void ObjectGeometry::BuildCones(const pObject& object, Pass* pass)
{
  // Set before the work: if that is cut short, fCancelled already keeps the unfinished cones from
  // being used.
  pass->conesBuilt = true;
  std::vector<uint32> indices(size_t(pass->indexCount));
  glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size() * sizeof(uint32)),
                     indices.data());
  const pPoint3* points = object.vertices->Items();
  std::vector<std::array<double, 3>> normals;
  for (const Run& run : pass->runs) {
    int32 corners = run.primitive == GL_QUADS ? 4 : 3;
    for (int32 i = run.firstChunk; i < run.firstChunk + run.chunkCount; i++) {
      if (Stop(i))
        return;
      Chunk& chunk = pass->chunks[i];
      chunk.normals =
          normal_cone(points, indices.data() + chunk.first, chunk.count, corners, normals);
    }
  }
}

ObjectGeometry::Culling ObjectGeometry::CurrentCulling()
{
  Culling culling;
  if (!glIsEnabled(GL_CULL_FACE))
    return culling;
  GLint mode = GL_BACK;
  GLint front = GL_CCW;
  glGetIntegerv(GL_CULL_FACE_MODE, &mode);
  glGetIntegerv(GL_FRONT_FACE, &front);
  // GL names culled faces front or back, while cones are judged by winding. With counter-clockwise
  // fronts and back faces culled, clockwise is discarded; with clockwise fronts it is the reverse.
  bool frontCulled = mode == GL_FRONT || mode == GL_FRONT_AND_BACK;
  bool backCulled = mode == GL_BACK || mode == GL_FRONT_AND_BACK;
  culling.counterClockwise = front == GL_CCW ? frontCulled : backCulled;
  culling.clockwise = front == GL_CCW ? backCulled : frontCulled;
  return culling;
}

// Material state is sent only where consecutive faces change material, and
// a texture bound only where the material has one.
void ObjectGeometry::DrawRuns(Pass& pass, const Frustum* view, Culling culling,
                              const FaceStyle& style) const
{
  const pMaterial* last = nullptr;
  bool textured = false;
  for (const Run& run : pass.runs) {
    // Leaves the loop rather than the method, so that texturing is still switched off below.
    if (!Drawable())
      break;
    const pMaterial* material = run.material != nullptr ? run.material : &NoMaterial();
    if (material != last) {
      last = material;
      send_material(*material);
      uint32 texture = 0;
      // An empty std::function would throw when called, hence the test of its contents besides the
      // pointer.
      if (fPointFloats > 6 && style.textures != nullptr && *style.textures)
        texture = (*style.textures)(*material);
      // Also taken with texture 0 after a textured material, or that image would carry over to
      // this one.
      if (texture != 0 || textured) {
        textured = texture != 0;
        SetTexture(texture, material->texture, style.program);
      }
    }
    if (run.primitive == GL_POLYGON) {
      DrawPieces(GL_POLYGON, pass.polygonCounts.data() + run.first,
                 pass.polygonOffsets.data() + run.first, run.count);
    } else if (view != nullptr && run.chunkCount > 0) {
      DrawVisible(run, pass, *view, culling);
    } else {
      const void* offset = byte_offset(run.first * sizeof(uint32));
      DrawPieces(run.primitive, &run.count, &offset, 1);
    }
  }
  if (textured)
    SetTexture(0, NoMaterial().texture, style.program);
}

// Unit 0 samples the texture: through the program when lit, modulating the
// material's colour by fixed function when not. The map's placement is the
// texture matrix, which both read.
void ObjectGeometry::SetTexture(uint32 texture, const pTextureMap& map, LightingProgram* program)
{
  glBindTexture(GL_TEXTURE_2D, texture);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // GL applies the last call first: coordinates are scaled, then turned, then shifted. With scale
  // 2, no rotation and offset 0.5, a coordinate of 0.25 becomes 1. The rotation is in radians, and
  // glRotatef wants degrees.
  if (texture != 0) {
    glTranslatef(map.offset[0], map.offset[1], 0);
    glRotatef(map.rotation * 180.0f / float(M_PI), 0, 0, 1);
    glScalef(map.scale[0], map.scale[1], 1);
  }
  // The matrix mode is modelview on return, whatever it was before.
  glMatrixMode(GL_MODELVIEW);
  if (program != nullptr) {
    program->SetTextured(texture != 0);
    return;
  }
  if (texture != 0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

namespace {

// Of the thread that draws: the indices sent since the driver last finished
// drawing, and since when; how many it is made to finish after, grown or
// shrunk towards what it draws in a slice of time.
thread_local int64 tUnfinished = 0;
thread_local bigtime_t tSliceStart = 0;
thread_local int64 tSlice = 192;
// Both limits divide by 3 and by 4, so they hold whole triangles and whole quads: at least 16
// triangles or 12 quads.
const int64 kLeastSlice = 48;
const int64 kMostSlice = int64(3) << 20;

}  // namespace

// A piece longer than a slice is cut into slices of whole faces.
bool ObjectGeometry::DrawPieces(uint32 primitive, const int32* counts, const void* const* offsets,
                                int32 pieces) const
{
  // With nothing to cancel, everything goes in one call and the driver is never made to finish.
  if (fCancel == nullptr) {
    if (pieces == 1)
      glDrawElements(primitive, counts[0], GL_UNSIGNED_INT, offsets[0]);
    else if (pieces > 1)
      glMultiDrawElements(primitive, counts, GL_UNSIGNED_INT, offsets, pieces);
    return true;
  }
  // 0 marks polygons, which cannot be cut at an arbitrary index and are sent whole, however long.
  int32 corners = primitive == GL_QUADS ? 4 : primitive == GL_TRIANGLES ? 3 : 0;
  auto sent = [this](int64 indices) {
    tUnfinished += indices;
    if (tUnfinished < tSlice)
      return true;
    // Drawing has to be finished for the time to mean anything. If 192 indices took 20000 of the
    // 100000 allowed, the ratio 5 is held to 4 and the next slice is 768; had they taken 400000,
    // it would shrink to 48.
    glFinish();
    bigtime_t took = std::max<bigtime_t>(system_time() - tSliceStart, 1);
    double scale = std::clamp(double(kDrawSlice) / double(took), 0.25, 4.0);
    tSlice = std::clamp(int64(double(tUnfinished) * scale), kLeastSlice, kMostSlice);
    tUnfinished = 0;
    tSliceStart = system_time();
    return Drawable();
  };
  // Nothing is pending, so the clock starts now; otherwise idle time since the last finish would
  // count as drawing.
  if (tUnfinished == 0)
    tSliceStart = system_time();
  int32 first = 0;
  while (first < pieces) {
    int64 indices = counts[first];
    if (indices > tSlice && corners > 0) {
      // Offsets into the bound buffer, not pointers.
      uintptr_t at = reinterpret_cast<uintptr_t>(offsets[first]);
      for (int32 done = 0; done < counts[first];) {
        // Worked out anew each turn, since `sent` may have changed tSlice. A slice of 500 is
        // rounded down to 498 for triangles, so no face is split between two calls.
        int32 slice = int32(std::max<int64>(corners, tSlice - tSlice % corners));
        int32 count = std::min(slice, counts[first] - done);
        glDrawElements(primitive, count, GL_UNSIGNED_INT,
                       byte_offset(at + size_t(done) * sizeof(uint32)));
        done += count;
        if (!sent(count))
          return false;
      }
      first++;
      continue;
    }
    int32 end = first + 1;
    // Short pieces share a call while they fit: with a slice of 192, counts of 100, 60 and 50 send
    // the first two together, 160 indices, and the third later. The first piece goes even when it
    // alone is too long.
    while (end < pieces && indices + counts[end] <= tSlice)
      indices += counts[end++];
    glMultiDrawElements(primitive, counts + first, GL_UNSIGNED_INT, offsets + first, end - first);
    if (!sent(indices))
      return false;
    first = end;
  }
  return true;
}

// Neighbouring chunks that show make one stretch, but for those wholly in
// the view and those across its edges: software OpenGL sends every face of
// a batch with one corner outside through its clipper. All stretches go in
// one call.
void ObjectGeometry::DrawVisible(const Run& run, Pass& pass, const Frustum& view,
                                 Culling culling) const
{
  pass.drawCounts.clear();
  pass.drawOffsets.clear();
  // No chunk starts at -1, so the first visible one opens a stretch and back() is never called on
  // an empty list.
  int32 end = -1;
  bool lastInside = false;
  for (int32 i = run.firstChunk; i < run.firstChunk + run.chunkCount; i++) {
    const Chunk& chunk = pass.chunks[i];
    if (view.Excludes(chunk.centre, chunk.radius))
      continue;
    if (culling.counterClockwise || culling.clockwise) {
      Frustum::Winding winding = view.WindingOf(chunk.normals, chunk.centre, chunk.radius);
      if ((winding == Frustum::Winding::kCounterClockwise && culling.counterClockwise)
          || (winding == Frustum::Winding::kClockwise && culling.clockwise))
        continue;
    }
    bool inside = view.Contains(chunk.centre, chunk.radius);
    // Three chunks of 96 at 0, 96 and 192, all inside, make one stretch of 288; with the middle
    // one left out they make two of 96.
    if (chunk.first == end && inside == lastInside) {
      pass.drawCounts.back() += chunk.count;
    } else {
      pass.drawCounts.push_back(chunk.count);
      pass.drawOffsets.push_back(byte_offset(chunk.first * sizeof(uint32)));
    }
    end = chunk.first + chunk.count;
    lastInside = inside;
  }
  // With no chunk visible this is zero pieces, which draws nothing. The result can be dropped, as
  // DrawRuns asks Drawable before the next run.
  DrawPieces(run.primitive, pass.drawCounts.data(), pass.drawOffsets.data(),
             int32(pass.drawCounts.size()));
}
