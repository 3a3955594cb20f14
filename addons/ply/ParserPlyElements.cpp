// The walk over the body's elements, one template for the text and the two
// binary forms.
#include "addons/ply/ParserPly.h"
#include "addons/ply/PlyBody.h"

#include <algorithm>
#include <cmath>

using ply::Role;

namespace {

// The size of the value arrays indexed by role. It holds only while kCornerTexture is the last
// Role: a role added after it would be written past the end of v.
constexpr int kRoles = int(Role::kCornerTexture) + 1;

// An 8-bit channel of a colour given as an integer of 0 to 255 or a
// fraction of 0 to 1.
uint32 Channel(double v, double scale)
{
  // With a scale of 1/255 an integer 128 becomes 0.502 and comes back as 128; with a scale of 1 a
  // fraction 0.5 gives 127.5, rounded to 128. Values outside the range end at 0 or 255, so a
  // channel cannot spill into its neighbour when the four are packed.
  double c = std::clamp(v * scale, 0.0, 1.0);
  return uint32(std::lround(c * 255));
}

// BinaryBody's argument is true when the file's byte order differs from the machine's: on a
// little-endian machine that is false for a little-endian file and true for a big-endian one.
constexpr bool kBigEndianMachine = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

}  // namespace

// Offsets are right only for an element without lists, where each record has the same layout;
// ReadVertices checks that before it calls this.
std::vector<ParserPly::Field> ParserPly::Fields(const ply::Element& e)
{
  std::vector<Field> fields;
  uint32 offset = 0;
  for (const ply::Property& p : e.properties) {
    if (p.role != Role::kSkip)
      fields.push_back({offset, p.type, p.role});
    // Skipped properties still take up room: after three 4-byte coordinates and a skipped 8-byte
    // value, the next field is at 20.
    offset += ply::SizeOf(p.type);
  }
  return fields;
}

// Unlike Fields, this keeps the skipped properties too, in file order, since a walk must consume
// each value to reach the next.
std::vector<ParserPly::Step> ParserPly::Plan(const ply::Element& e)
{
  std::vector<Step> steps;
  bool indices = false, texture = false;
  for (const ply::Property& p : e.properties) {
    Role role = p.role;
    // A second list of a kind is only skipped.
    if ((role == Role::kIndices && indices) || (role == Role::kCornerTexture && texture))
      role = Role::kSkip;
    indices = indices || role == Role::kIndices;
    texture = texture || role == Role::kCornerTexture;
    // A list turned into kSkip keeps its list flag and count type, so SkipList can still find its
    // end.
    steps.push_back({p.type, p.countType, p.list, role});
  }
  return steps;
}

// The input must already stand at the first byte of the body. The form is chosen once here, so the
// loops below are compiled for each form and need no test per value.
void ParserPly::ReadBody(PlyInput& in)
{
  switch (fHeader.encoding) {
    case ply::Encoding::kAscii: {
      ply::TextBody body(in);
      ReadElements(body);
      break;
    }
    case ply::Encoding::kBinaryLittleEndian: {
      ply::BinaryBody<kBigEndianMachine> body(in);
      ReadElements(body);
      break;
    }
    case ply::Encoding::kBinaryBigEndian: {
      ply::BinaryBody<!kBigEndianMachine> body(in);
      ReadElements(body);
      break;
    }
  }
  // The place points at an element's name and at fRecord; clearing it keeps later messages from
  // naming a record that is no longer being read.
  in.SetPlace(nullptr, nullptr);
  // Only now are all vertex colours known, because a file may put its faces before its vertices.
  // Until then the waiting faces have a null material.
  ColourFaces();
}

// Elements are taken in file order and each is consumed to its end, even an unwanted one, since
// the next starts right after it.
template <class Body>
void ParserPly::ReadElements(Body& body)
{
  for (const ply::Element& e : fHeader.elements) {
    // The input gets the address of fRecord, so the loops that count with it keep the place up to
    // date without another call.
    body.In().SetPlace(e.name.c_str(), &fRecord);
    // Compared by address, not by name: a second element of the same name, or a face element
    // without an index list, falls through to the skip.
    if (&e == fVertices) {
      ReadVertices(body, e);
    } else if (&e == fFaces) {
      ReadFaces(body, e);
    } else {
      SkipElement(body, e);
      Trace() << "element '" << e.name.c_str() << "' of " << std::to_string(e.count).c_str()
              << " records skipped" << QEVbufferEol;
    }
  }
}

template <class Body>
void ParserPly::ReadVertices(Body& body, const ply::Element& e)
{
  std::vector<Step> steps = Plan(e);
  // SetupObject has already sized these lists to the vertex count, and an empty one gives a null
  // pointer below. For a point cloud it returns before sizing normals, texture points and colours,
  // so only positions are stored.
  pPoint3* points = fPointCloud ? fObject->linePoints.Items() : fObject->vertices->Items();
  pVector3* normals = fObject->givenNormals ? fObject->normals->Items() : nullptr;
  pTexPoint* tex = fObject->texPoints.CountItems() > 0 ? fObject->texPoints.Items() : nullptr;
  uint32* colors = fVertexColors.empty() ? nullptr : fVertexColors.data();
  const ply::Property* red = e.Find(Role::kRed);
  // The type of red decides for all channels: integers are divided by 255, fractions are taken as
  // they are.
  double scale = red && ply::IsInteger(red->type) ? 1.0 / 255 : 1.0;
  bool alpha = e.Find(Role::kAlpha) != nullptr;
  // Roles the element does not declare stay 0 for each record, so a colour without green has none.
  double v[kRoles] = {};
  // Records of one size: the fields that mean something, read in place.
  std::vector<Field> fields;
  uint64 size = e.MinBinaryBytes();
  // For text, or for records with lists, fields stays empty, and that is what selects the
  // step-by-step walk below.
  if constexpr (!Body::kText)
    if (!e.HasLists())
      fields = Fields(e);
  for (fRecord = 0; fRecord < e.count; fRecord++) {
    if constexpr (!Body::kText) {
      if (!fields.empty()) {
        PlyInput& in = body.In();
        // One check covers the whole record, so the fields can be decoded at their offsets without
        // further tests.
        if (!in.Ensure(size))
          body.Ends(size);
        const uint8* p = in.Cursor();
        for (const Field& f : fields)
          v[int(f.role)] = Body::Decode(f.type, p + f.offset);
        in.Advance(size);
      }
    }
    if (fields.empty()) {
      for (const Step& s : steps) {
        if (s.list)
          SkipList(body, s);
        else
          v[int(s.role)] = body.Value(s.type);
      }
    }
    size_t i = size_t(fRecord);
    points[i].Set(float(v[int(Role::kX)]), float(v[int(Role::kY)]), float(v[int(Role::kZ)]));
    if (normals)
      normals[i].Set(float(v[int(Role::kNx)]), float(v[int(Role::kNy)]), float(v[int(Role::kNz)]));
    if (tex)
      tex[i].Set(float(v[int(Role::kS)]), float(v[int(Role::kT)]), 0, 1);
    // Red goes in the top byte and alpha in the lowest, the order MaterialFor unpacks: full red
    // without alpha is 0xFF0000FF.
    if (colors)
      colors[i] = Channel(v[int(Role::kRed)], scale) << 24
                  | Channel(v[int(Role::kGreen)], scale) << 16
                  | Channel(v[int(Role::kBlue)], scale) << 8
                  | (alpha ? Channel(v[int(Role::kAlpha)], scale) : 255);
  }
}

template <class Body>
void ParserPly::ReadFaces(Body& body, const ply::Element& e)
{
  // Leaving here also keeps a point cloud from getting a default material that nothing uses.
  if (e.count == 0)
    return;
  std::vector<Step> steps = Plan(e);
  const ply::Property* red = e.Find(Role::kRed);
  double scale = red && ply::IsInteger(red->type) ? 1.0 / 255 : 1.0;
  bool alpha = e.Find(Role::kAlpha) != nullptr;
  // Faces wait for their vertices' colours when those may still be unread.
  pMaterial* uniform = red == nullptr && fVertexColors.empty() ? DefaultMaterial() : nullptr;
  if constexpr (!Body::kText) {
    // FindElements took this element only because it has an index list, so there is a first step,
    // and if it is the only one it is that list.
    const Step& s = steps[0];
    // The size test alone would let 4-byte floats through, whose bits would then be read as
    // indices.
    if (steps.size() == 1 && ply::SizeOf(s.countType) == 1 && ply::SizeOf(s.type) == 4
        && ply::IsInteger(s.type)) {
      ReadIndexLists(body, e, uniform);
      return;
    }
  }
  pFacesArray& faces = fObject->faces;
  bool cornerTexture = e.Find(Role::kCornerTexture) != nullptr;
  double v[kRoles] = {};
  for (fRecord = 0; fRecord < e.count; fRecord++) {
    // Both are reset for each record, because the texture list may come before or after the index
    // list; they are matched only once the record is complete.
    int32 corners = 0;
    fFaceTexture.clear();
    for (const Step& s : steps) {
      if (s.role == Role::kIndices)
        corners = ReadCorners(body, s);
      else if (s.role == Role::kCornerTexture)
        ReadCornerTexture(body, s);
      else if (s.list)
        SkipList(body, s);
      else
        v[int(s.role)] = body.Value(s.type);
    }
    // Tested after the whole record is consumed, so the next one starts at the right place. A
    // dropped face adds no corner texture either, which keeps that list in step with the faces
    // kept.
    if (corners < 3) {
      fDropped++;
      continue;
    }
    pMaterial* m = uniform;
    if (red != nullptr)
      m = MaterialFor(Channel(v[int(Role::kRed)], scale) << 24
                      | Channel(v[int(Role::kGreen)], scale) << 16
                      | Channel(v[int(Role::kBlue)], scale) << 8
                      | (alpha ? Channel(v[int(Role::kAlpha)], scale) : 255));
    faces.AddItem(pFace(m, corners, fCorners.data()));
    // Needed for each kept face, even one whose list was short: SplitCorners numbers the corners
    // by walking all faces in order, and a gap would shift every later one.
    if (cornerTexture)
      KeepCornerTexture(corners);
  }
}

// A pair of floats for each corner, kept until the faces are complete.
template <class Body>
void ParserPly::ReadCornerTexture(Body& body, const Step& s)
{
  int64 n = body.Integer(s.countType);
  // The limit comes from the bytes left, so a false count is refused before the resize asks for
  // memory. The sign is tested first, as a negative count would turn huge in the cast.
  uint64 most = body.MostValues(s.type);
  if (n < 0 || uint64(n) > most)
    body.In().FailValue(QEV_ERR_BAD_VALUE,
                        "a list of " + std::to_string(n) + " texture coordinates: expected 0 to "
                            + std::to_string(most) + " (what the bytes left can hold)");
  fFaceTexture.resize(size_t(n));
  for (float& c : fFaceTexture)
    c = float(body.Value(s.type));
}

// A face whose list does not give a pair for each corner has its corners
// at (0, 0).
void ParserPly::KeepCornerTexture(int32 corners)
{
  // Three corners need exactly six floats; five or eight put all three corners at (0, 0).
  bool fits = fFaceTexture.size() == 2 * size_t(corners);
  for (int32 k = 0; k < corners; k++) {
    float s = fits ? fFaceTexture[2 * size_t(k)] : 0,
          t = fits ? fFaceTexture[2 * size_t(k) + 1] : 0;
    fCornerTexture.push_back({s, t});
  }
}

// Faces that are only an index list of 8-bit counts and 32-bit indices,
// the common layout, read in place.
template <class Body>
void ParserPly::ReadIndexLists(Body& body, const ply::Element& e, pMaterial* m)
{
  PlyInput& in = body.In();
  const Step s = Plan(e)[0];
  bool signedCount = s.countType == ply::Scalar::kInt8;
  // CheckCounts has limited the vertex count to the int32 range, so neither this cast nor the one
  // that stores an index loses anything.
  uint32 vertices = uint32(fVertices->count);
  pFacesArray& faces = fObject->faces;
  for (fRecord = 0; fRecord < e.count; fRecord++) {
    if (!in.Ensure(1))
      body.Ends(1);
    uint32 n = in.Cursor()[0];
    // A signed count byte of 200 stands for -56 and is reported as that.
    if (signedCount && n > 127)
      in.Fail(QEV_ERR_BAD_VALUE, "a face of " + std::to_string(int8(n)) + " corners");
    // A quad takes 17 bytes. The longest record is 1 + 4 * 255 = 1021 bytes, just under the 1024
    // that the constructor sets as the smallest buffer size.
    size_t bytes = 1 + 4 * size_t(n);
    if (!in.Ensure(bytes))
      body.Ends(bytes);
    const uint8* p = in.Cursor() + 1;
    // The common triangle in one step; a bad index is found and told below.
    if (n == 3) {
      uint32 a = Body::template Load<uint32>(p), b = Body::template Load<uint32>(p + 4),
             c = Body::template Load<uint32>(p + 8);
      // The unsigned comparison also catches negative indices: -1 reads as 4294967295.
      if (a < vertices && b < vertices && c < vertices) {
        in.Advance(bytes);
        faces.AddItem(pFace(m, a, b, c));
        continue;
      }
    }
    fCorners.resize(n);
    // A negative index is a large one here, outside as well.
    for (uint32 k = 0; k < n; k++) {
      uint32 index = Body::template Load<uint32>(p + 4 * k);
      if (index >= vertices) {
        // Moves to the bad index itself, so the error points there and not at the start of the
        // face: for the third index that is 9 bytes on.
        in.Advance(1 + 4 * size_t(k));
        // Shown as the file's type means it, so a signed -1 is reported as -1.
        int64 value = s.type == ply::Scalar::kInt32 ? int64(int32(index)) : int64(index);
        in.Fail(QEV_ERR_BAD_VALUE, "vertex index " + std::to_string(value) + " outside the "
                                       + std::to_string(vertices) + " vertices");
      }
      fCorners[k] = int32(index);
    }
    in.Advance(bytes);
    // Short faces are dropped only after their indices were checked, so a bad index in a
    // two-corner face is still an error.
    if (n < 3)
      fDropped++;
    else if (n == 3)
      faces.AddItem(pFace(m, fCorners[0], fCorners[1], fCorners[2]));
    else
      faces.AddItem(pFace(m, long(n), fCorners.data()));
  }
}

// The face's vertex indices into fCorners, each checked against the vertex
// count; returns how many.
template <class Body>
int32 ParserPly::ReadCorners(Body& body, const Step& s)
{
  int64 n = body.Integer(s.countType);
  // Also held to the int32 range, because the count is returned as one.
  uint64 most = std::min<uint64>(body.MostValues(s.type), std::numeric_limits<int32>::max());
  if (n < 0 || uint64(n) > most)
    body.In().FailValue(QEV_ERR_BAD_VALUE, "a face of " + std::to_string(n)
                                               + " corners: expected 0 to " + std::to_string(most)
                                               + " (what the bytes left can hold)");
  fCorners.resize(size_t(n));
  int64 vertices = int64(fVertices->count);
  for (int64 k = 0; k < n; k++) {
    // Read as 64 bits, so negative and large unsigned indices keep their value for the test and
    // the message.
    int64 index = body.Integer(s.type);
    if (index < 0 || index >= vertices)
      body.In().FailValue(QEV_ERR_BAD_VALUE, "vertex index " + std::to_string(index)
                                                 + " outside the " + std::to_string(vertices)
                                                 + " vertices");
    fCorners[size_t(k)] = int32(index);
  }
  return int32(n);
}

template <class Body>
void ParserPly::SkipList(Body& body, const Step& s)
{
  // The count has to be read even for an unwanted list, since it alone tells where the list ends.
  int64 n = body.Integer(s.countType);
  uint64 most = body.MostValues(s.type);
  if (n < 0 || uint64(n) > most)
    body.In().FailValue(QEV_ERR_BAD_VALUE, "a list of " + std::to_string(n)
                                               + " values: expected 0 to " + std::to_string(most)
                                               + " (what the bytes left can hold)");
  body.SkipValues(s.type, uint64(n));
}

template <class Body>
void ParserPly::SkipElement(Body& body, const ply::Element& e)
{
  // Such records take no bytes, so a large count would only turn the loop below for nothing.
  if (e.properties.empty())
    return;
  // Records of one size go in one skip; the counts were checked against the
  // body, so they fit.
  if constexpr (!Body::kText) {
    if (!e.HasLists()) {
      // Ten records of 12 bytes go as one skip of 120; fRecord is not counted along here.
      body.SkipValues(ply::Scalar::kUint8, e.count * e.MinBinaryBytes());
      return;
    }
  }
  std::vector<Step> steps = Plan(e);
  // Roles play no part here; only the types and list flags matter for finding the end of each
  // record.
  for (fRecord = 0; fRecord < e.count; fRecord++) {
    for (const Step& s : steps) {
      if (s.list)
        SkipList(body, s);
      else
        body.SkipValues(s.type, 1);
    }
  }
}
