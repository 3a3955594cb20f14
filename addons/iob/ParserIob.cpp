/*
 * Turns the chunk tree of a TDDD form into scene objects and materials. ReadMainChunk walks OBJ,
 * then DESC, then the chunks listed in kDescChunks, and finishes with passes over the whole scene.
 * Sibling chunks share state: NAME sets fObject, which receives the geometry, and COLR sets
 * currentMaterial, which new faces take. File order therefore matters: NAME before geometry, EDGE
 * before FACE, and CLST before RLST before TLST. The three face lists build up materials step by
 * step through fIndex, with markers standing for values still to come.
 */
#include "addons/iob/ParserIob.h"

#include "addons/iff/IffMismatchChunk.h"
#include "addons/iff/ObjectLists.h"

#include <string>
#include <unordered_map>

namespace {

// Deeper hierarchies are read in full but indent the trace no further, so
// descriptions that are never closed cannot make every line longer.
const int32 kMaxTraceDepth = 32;

// Colours read from bytes are not negative, so none of them can be mistaken for this one.
const pSpectra kMarkerColor(iob::kMarker, iob::kMarker, iob::kMarker);
const pSpectra kBlack(0.0f, 0.0f, 0.0f);

const ReaderFrameValues kFrame{.sizes = kBinaryReaderSizes, .ambientGrey = 0.6f, .traceFlags = 620};

const char* OnOff(uint8 flag)
{
  return flag != 0 ? "on" : "off";
}

}  // namespace

// ReadDescSubChunk takes the row whose id matches. The last value must be true for a reader that
// uses fObject, because those readers dereference it without a test of their own.
const ParserIob::DescChunk ParserIob::kDescChunks[] = {
    {iob::kName, &ParserIob::ReadNameChunk, false},
    {iob::kShape, &ParserIob::ReadShapeChunk, false},
    {iob::kShape2, &ParserIob::ReadShapeChunk, false},
    {iob::kPosition, &ParserIob::ReadPositionChunk, false},
    {iob::kAxis, &ParserIob::ReadAxisChunk, false},
    {iob::kPoints, &ParserIob::ReadPointsChunk, true},
    {iob::kEdges, &ParserIob::ReadEdgesChunk, true},
    {iob::kFaces, &ParserIob::ReadFacesChunk, true},
    {iob::kColor, &ParserIob::ReadColorChunk, true},
    {iob::kReflection, &ParserIob::ReadReflectionChunk, false},
    {iob::kTransparency, &ParserIob::ReadTransparencyChunk, false},
    {iob::kSpecular, &ParserIob::ReadSpecularChunk, false},
    {iob::kFaceColors, &ParserIob::ReadFacesColorChunk, true},
    {iob::kFaceReflections, &ParserIob::ReadFacesReflectivityChunk, true},
    {iob::kFaceTransparencies, &ParserIob::ReadFacesTransparencyChunk, true},
    {iob::kFog, &ParserIob::ReadFogChunk, false},
    {iob::kProperties, &ParserIob::ReadObjectPropertiesChunk, false},
    {iob::kIntensity, &ParserIob::ReadIntensityChunk, false},
};

ParserIob::ParserIob(int32 bufferSize) : IffReaderParser(bufferSize, iob::kForm, kFrame) {}

// The scene's default material first, then the objects, then what they
// named of each other and of the materials.
void ParserIob::ReadMainChunk(const IffChunk& form)
{
  // The index counts positions from 0 and holds raw material pointers, so nothing may remain in it
  // from an earlier read.
  fIndex.Clear();
  fObject = nullptr;
  fDefaultMaterial = NewMaterial("default material");
  fDefaultMaterial->ambient.Set(0.1f, 0.1f, 0.1f);
  fDefaultMaterial->diffuse.Set(0.4f, 0.5f, 0.6f);
  fDefaultMaterial->specular.Set(0.4f, 0.4f, 0.4f);
  fDefaultMaterial->shininess = 40.0f;
  // Added only once its colours are set, because Add files the diffuse colour as it is now and no
  // later call refiles it.
  fIndex.Add(fDefaultMaterial);
  currentMaterial = fDefaultMaterial;
  ReadObjects(form);
  // Has to come before ResolveMarkers. A face coloured black by CLST alone still has specular -1
  // here and so keeps its material; with the markers already replaced by defaults it could pass
  // for a face with three black entries.
  ApplyObjectMaterials();
  ResolveMarkers();
}

void ParserIob::ReadObjects(const IffChunk& form)
{
  // An IFF form's length includes its four-byte type, which is taken off here.
  Trace() << "ReadMainChunk: " << (form.length - 4) << QEVbufferEol << QEVbufferAdvance;
  fWalker.Walk(form, IffWalker::kLength32, [this](const IffChunk& chunk) {
    if (chunk.id == iob::kObject)
      ReadObjectChunk(chunk);
    else
      SkipChunk(chunk);
  });
  // Both passes wait until all the objects are read, since edges and faces are stored with vertex
  // indices that were not checked against the points.
  KeepEdgesAsLines();
  ObjectLists::DropIndicesOutside(*scene, Trace());
  Trace() << QEVbufferRetreat;
}

// Each description indents the trace and each TOBJ takes one step back, so
// the lines show the hierarchy; the OBJ leaves the trace where it found it.
void ParserIob::ReadObjectChunk(const IffChunk& chunk)
{
  int32 indentation = Trace().GetIndentation();
  Trace() << "ReadObjectChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  // Descriptions left open in the previous OBJ do not count in this one.
  fOpenObjects = 0;
  fWalker.Walk(chunk, IffWalker::kLength32, [this](const IffChunk& sub) {
    if (sub.id == iob::kDescription)
      ReadDescChunk(sub);
    else if (sub.id == iob::kObjectEnd)
      EndObject();
    else
      SkipChunk(sub);
  });
  Trace().SetIndentation(indentation);
}

// Undoes one step of ReadDescChunk, testing the depth before lowering it just as that method tests
// it after raising it. With 40 descriptions open, the first 8 closings leave the trace alone and
// the ninth, at depth 32, steps back. A TOBJ with nothing open is only traced.
void ParserIob::EndObject()
{
  Trace() << "TOBF" << QEVbufferEol;
  if (fOpenObjects == 0)
    return;
  if (fOpenObjects <= kMaxTraceDepth)
    Trace() << QEVbufferRetreat;
  fOpenObjects--;
}

// Gives each description a fresh start: no object until its NAME, and no material carried over
// from a COLR in the one before. A DESC inside a DESC is skipped as unknown, so the material put
// back at the end is the default one.
void ParserIob::ReadDescChunk(const IffChunk& chunk)
{
  Trace() << "ReadDescChunk: " << chunk.length << QEVbufferEol;
  if (++fOpenObjects <= kMaxTraceDepth)
    Trace() << QEVbufferAdvance;
  pMaterial* outside = currentMaterial;
  fObject = nullptr;
  fWalker.Walk(chunk, IffWalker::kLength32, [this](const IffChunk& sub) { ReadDescSubChunk(sub); });
  fObject = nullptr;
  currentMaterial = outside;
}

void ParserIob::ReadDescSubChunk(const IffChunk& chunk)
{
  for (const DescChunk& kind : kDescChunks) {
    if (kind.id != chunk.id)
      continue;
    // Leaving the loop sends the chunk to SkipChunk, so geometry that comes before a NAME is
    // treated like an unknown chunk.
    if (kind.needsObject && fObject == nullptr)
      break;
    (this->*kind.read)(chunk);
    return;
  }
  SkipChunk(chunk);
}

// Common start of the fixed-size readers. The length must match exactly, so a NAME of 17 or 20
// bytes throws before any of it is read. On success the trace is one step deeper, and the caller
// has to take that step back.
void ParserIob::BeginFixedChunk(const IffChunk& chunk, const char* reader, uint32 size)
{
  Trace() << reader << ": " << chunk.length << QEVbufferEol;
  if (chunk.length != size)
    throw QEVmismatchLength(reader, size, chunk.length);
  Trace() << QEVbufferAdvance;
}

void ParserIob::ReadNameChunk(const IffChunk& chunk)
{
  BeginFixedChunk(chunk, "ReadNameChunk", iob::kNameSize);
  // A name may fill all 18 bytes and leave no terminator, hence the extra byte.
  char bytes[iob::kNameSize + 1];
  ReadBytes(bytes, iob::kNameSize);
  bytes[iob::kNameSize] = '\0';
  std::string name = bytes;
  // The count is taken before the object is created, so an unnamed first object becomes "object
  // 0".
  if (name.empty())
    name = "object " + std::to_string(scene->objects.CountItems());
  Trace() << "'" << name.c_str() << "'" << QEVbufferEol << QEVbufferRetreat;
  // From here on the chunks that need an object are accepted. A second NAME in the same
  // description starts another object, and later chunks go to that one.
  fObject = NewObject(name.c_str());
}

// Serves both SHAP and SHP2. The two values are traced and leave the scene unchanged.
void ParserIob::ReadShapeChunk(const IffChunk& chunk)
{
  BeginFixedChunk(chunk, "ReadShapeChunk", iob::kShapeSize);
  int16 shape, lamp;
  ReadInt16(shape);
  ReadInt16(lamp);
  Trace() << shape << ", " << lamp << QEVbufferEol << QEVbufferRetreat;
}

// The position is traced but not applied: ReadPointsChunk stores the points just as the file gives
// them.
void ParserIob::ReadPositionChunk(const IffChunk& chunk)
{
  BeginFixedChunk(chunk, "ReadPositionChunk", iob::kVectorSize);
  pVector3 position;
  ReadFractionVector(position);
  SorvaneParser::Output(Trace(), position);
  Trace() << QEVbufferEol << QEVbufferRetreat;
}

void ParserIob::ReadAxisChunk(const IffChunk& chunk)
{
  BeginFixedChunk(chunk, "ReadAxisChunk", iob::kAxisSize);
  pVector3 axes[3];
  for (pVector3& axis : axes)
    ReadFractionVector(axis);
  const char* labels[3] = {"u = ", "v = ", "n = "};
  for (int i = 0; i < 3; i++) {
    Trace() << labels[i];
    SorvaneParser::Output(Trace(), axes[i]);
    Trace() << QEVbufferEol;
  }
  Trace() << QEVbufferRetreat;
}

void ParserIob::ReadObjectPropertiesChunk(const IffChunk& chunk)
{
  BeginFixedChunk(chunk, "ReadObjectPropertiesChunk", iob::kPropertiesSize);
  uint8 p[iob::kPropertiesSize];
  ReadBytes(p, iob::kPropertiesSize);
  QEVtextBufferedOutput& out = Trace();
  out << "dither " << p[0] / 255.0f << QEVbufferEol;
  out << "hardness " << p[1] / 255.0f << QEVbufferEol;
  out << "roughness " << p[2] / 255.0f << QEVbufferEol;
  out << "shininess " << p[3] / 255.0f << QEVbufferEol;
  // Hundredths above 1: a byte of 50 gives 1.5, and the largest, 255, gives 3.55.
  out << "refraction index " << 1.0f + p[4] / 100.0f << QEVbufferEol;
  out << "quick draw:";
  // This byte is a set of bits, so 3 prints both " bbox" and " quick edges".
  if (p[5] == 0)
    out << " none";
  if (p[5] & 1)
    out << " bbox";
  if (p[5] & 2)
    out << " quick edges";
  out << QEVbufferEol;
  out << "Phong shading " << OnOff(p[6]) << QEVbufferEol;
  out << "Genlock " << OnOff(p[7]) << QEVbufferEol << QEVbufferRetreat;
}

void ParserIob::ReadIntensityChunk(const IffChunk& chunk)
{
  BeginFixedChunk(chunk, "ReadIntensityChunk", iob::kVectorSize);
  pVector3 v;
  ReadFractionVector(v);
  pSpectra intensity(v.x, v.y, v.z);
  // Brings each component into 0 to 1, so 1.5 is traced as 1. The result goes to the trace alone.
  intensity.Clamp(0.0f, 1.0f);
  SorvaneParser::Output(Trace(), intensity);
  Trace() << QEVbufferEol << QEVbufferRetreat;
}

// The 16-bit count of a list chunk, checked against what the chunk holds
// before anything is sized from it.
int16 ParserIob::ReadCount(const IffChunk& chunk, const char* reader, int64 recordSize)
{
  int16 count;
  ReadInt16(count);
  if (count < 0)
    throw IffMismatchChunk(reader, "count " + std::to_string(count) + " is negative");
  // Four points need 2 + 4 * 12 = 50 bytes. A longer chunk is accepted here, whereas ReadFacesList
  // insists on the exact length.
  int64 needed = iob::kCountSize + int64(count) * recordSize;
  if (needed > chunk.length)
    throw QEVmismatchLength(reader, needed, chunk.length);
  return count;
}

void ParserIob::ReadPointsChunk(const IffChunk& chunk)
{
  Trace() << "ReadPointsChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  int16 count = ReadCount(chunk, "ReadPointsChunk", iob::kPointSize);
  Trace() << count << " vertices" << QEVbufferEol << QEVbufferAdvance;
  fObject->vertices->SetAlloc(count, 0);
  pVector3 v;
  for (int16 i = 0; i < count; i++) {
    ReadFractionVector(v);
    pPoint3 point(v.x, v.y, v.z);
    fObject->vertices->AddItem(point);
  }
  Trace() << QEVbufferRetreat << QEVbufferRetreat;
}

// Stores the vertex pairs unchecked in the object's lines. They serve ReadFacesChunk as its edge
// table, and stay as real lines if no FACE chunk follows.
void ParserIob::ReadEdgesChunk(const IffChunk& chunk)
{
  Trace() << "ReadEdgesChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  int16 count = ReadCount(chunk, "ReadEdgesChunk", iob::kEdgeSize);
  Trace() << count << " edges" << QEVbufferEol << QEVbufferAdvance;
  fObject->lines.SetAlloc(count, 0);
  for (int16 i = 0; i < count; i++) {
    int16 first, second;
    ReadInt16(first);
    ReadInt16(second);
    fObject->lines.AddItem(pSegment(first, second));
  }
  Trace() << QEVbufferRetreat << QEVbufferRetreat;
}

// A triangle from edges e0 and e1: both ends of e0, then the end of e1 that
// is not one of them (e2 closes the triangle and adds nothing).
void ParserIob::ReadFacesChunk(const IffChunk& chunk)
{
  Trace() << "ReadFacesChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  int16 count = ReadCount(chunk, "ReadFacesChunk", iob::kFaceSize);
  Trace() << count << " faces" << QEVbufferEol << QEVbufferAdvance;
  SorvaneArray<pSegment>& edges = fObject->lines;
  // Without an EDGE chunk before it this is 0, and every face is dropped. The number is kept
  // because the edges are released before the message below uses it.
  int32 edgeCount = edges.CountItems();
  ObjectLists::ResetFaces(*fObject, count, 0);
  int32 dropped = 0;
  for (int16 i = 0; i < count; i++) {
    int16 e[3];
    for (int16& edge : e)
      ReadInt16(edge);
    // The third index is read only to move past it, so its value is not checked.
    if (e[0] < 0 || e[0] >= edgeCount || e[1] < 0 || e[1] >= edgeCount) {
      dropped++;
      continue;
    }
    // With edges 0 = (0, 1) and 1 = (1, 2), a face on edges 0 and 1 gets a = 0 and b = 1. The
    // start of edge 1 is 1, which equals b, so c becomes its other end, 2.
    int32 a = edges[e[0]].first, b = edges[e[0]].second;
    int32 c = edges[e[1]].first;
    if (c == a || c == b)
      c = edges[e[1]].second;
    fObject->faces.AddItem(pFace(currentMaterial, a, b, c));
  }
  // The edges were only a means to the triangles. Left in place, they would be taken by
  // KeepEdgesAsLines and appear as lines as well.
  edges.DelAlloc();
  if (dropped > 0)
    Trace() << dropped << " faces dropped, an edge index beyond the " << edgeCount << " edges"
            << QEVbufferEol;
  Trace() << QEVbufferRetreat << QEVbufferRetreat;
}

void ParserIob::ReadColorChunk(const IffChunk&)
{
  pColor color;
  ReadImagineColor(color);
  Trace() << "object color ";
  SorvaneParser::Output(Trace(), color);
  Trace() << QEVbufferEol;
  // ApplyObjectMaterials finds the object's own material by this very name, so the two must be
  // built alike.
  std::string name = std::string(fObject->name) + " material";
  pMaterial* material = NewMaterial(name.c_str());
  material->diffuse.Set(color);
  material->ambient.Set(0.2f, 0.2f, 0.2f);
  // Comes after the diffuse colour is set, as the index never refiles that. Specular and opacity
  // may still change through its setters when SPC1 or TRAN follows.
  fIndex.Add(material);
  currentMaterial = material;
}

void ParserIob::ReadReflectionChunk(const IffChunk&)
{
  pColor color;
  ReadImagineColor(color);
  Trace() << "object reflectivity ";
  SorvaneParser::Output(Trace(), color);
  Trace() << QEVbufferEol;
}

void ParserIob::ReadTransparencyChunk(const IffChunk&)
{
  pColor color;
  ReadImagineColor(color);
  Trace() << "object transparency ";
  SorvaneParser::Output(Trace(), color);
  Trace() << QEVbufferEol;
  // Transparency is the inverse of opacity: black gives an opacity of 1. Setting it through the
  // index moves the material to its new key, so later searches find it by the new value.
  fIndex.SetOpacity(currentMaterial, 1.0f - pSpectra(color).GreyLevel());
}

void ParserIob::ReadSpecularChunk(const IffChunk&)
{
  pColor color;
  ReadImagineColor(color);
  Trace() << "object specularity ";
  SorvaneParser::Output(Trace(), color);
  Trace() << QEVbufferEol;
  fIndex.SetSpecular(currentMaterial, pSpectra(color));
}

void ParserIob::ReadFogChunk(const IffChunk&)
{
  Trace() << "fog length = " << ReadFraction() << QEVbufferEol;
}

void ParserIob::ReadFacesColorChunk(const IffChunk& chunk)
{
  if (!fObject->HasVertices()) {
    Trace() << "ReadFacesColorChunk: '" << fObject->name << "' is an object of unsupported type"
            << QEVbufferEol;
    SkipBytes(chunk.length);
    return;
  }
  ReadFacesList(chunk, "ReadFacesColorChunk", &ParserIob::ColorMaterial);
}

// Each entry is combined with the diffuse colour of the face's present material, which comes from
// CLST or, without one, from the material current at the FACE chunk.
void ParserIob::ReadFacesReflectivityChunk(const IffChunk& chunk)
{
  if (!fObject->HasVertices()) {
    SkipBytes(chunk.length);
    return;
  }
  ReadFacesList(chunk, "ReadFacesReflectivityChunk", &ParserIob::ReflectivityMaterial);
}

void ParserIob::ReadFacesTransparencyChunk(const IffChunk& chunk)
{
  if (!fObject->HasVertices()) {
    SkipBytes(chunk.length);
    return;
  }
  ReadFacesList(chunk, "ReadFacesTransparencyChunk", &ParserIob::TransparencyMaterial);
}

// A count and one colour per face of the object, in face order; each face
// gets the material the search finds for it.
void ParserIob::ReadFacesList(const IffChunk& chunk, const char* reader, FaceMaterial material)
{
  Trace() << reader << ": " << chunk.length << QEVbufferEol;
  int16 count;
  ReadInt16(count);
  // Two faces need exactly 2 + 2 * 3 = 8 bytes. A negative count gives a negative size, which
  // matches no chunk and so throws too.
  int64 expected = iob::kCountSize + int64(count) * iob::kListColorSize;
  if (expected != chunk.length)
    throw QEVmismatchLength(reader, expected, chunk.length);
  Trace() << QEVbufferAdvance << count << " faces" << QEVbufferEol << QEVbufferAdvance;
  int32 faces = fObject->faces.CountItems();
  for (int16 i = 0; i < count; i++) {
    uint8 rgb[3];
    // Entries past the last face are read as well, so that the whole chunk is consumed.
    ReadBytes(rgb, 3);
    if (i < faces) {
      pFace* face = fObject->faces[i];
      // The search looks at the face's old material before the result replaces it, which is how
      // each list builds on the one before.
      face->material = (this->*material)(*face, pColor(rgb[0], rgb[1], rgb[2]));
    }
  }
  if (count > faces)
    Trace() << (count - faces) << " entries beyond the " << faces << " faces ignored"
            << QEVbufferEol;
  Trace() << QEVbufferRetreat << QEVbufferRetreat;
}

float ParserIob::ReadFraction()
{
  int32 value;
  ReadInt32(value);
  // A raw 98304 gives 1.5 and -32768 gives -0.5.
  return value / iob::kFractionOne;
}

void ParserIob::ReadFractionVector(pVector3& v)
{
  // Separate statements fix the reading order; as arguments of a single call the three reads could
  // run in any order.
  v.x = ReadFraction();
  v.y = ReadFraction();
  v.z = ReadFraction();
}

// A pad byte, then red, green and blue.
void ParserIob::ReadImagineColor(pColor& c)
{
  uint8 bytes[4];
  ReadBytes(bytes, 4);
  c.Set(bytes[1], bytes[2], bytes[3]);
}

pMaterial* ParserIob::ColorMaterial(const pFace&, const pColor& c)
{
  return MaterialForColor(pSpectra(c));
}

pMaterial* ParserIob::ReflectivityMaterial(const pFace& face, const pColor& c)
{
  pSpectra diffuse = face.material->diffuse;
  return MaterialForColorAndSpecular(diffuse, pSpectra(c));
}

pMaterial* ParserIob::TransparencyMaterial(const pFace& face, const pColor& c)
{
  pSpectra diffuse = face.material->diffuse;
  pSpectra specular = face.material->specular;
  return MaterialForAttributes(diffuse, specular, c);
}

// Matches on diffuse alone, so the result may be any earlier material, even the default or an
// object's own. A new one gets markers for the two values that RLST and TLST may supply.
pMaterial* ParserIob::MaterialForColor(const pSpectra& d)
{
  int32 found = fIndex.First(d);
  if (found >= 0)
    return scene->materials[found];
  return NewFaceMaterial(d, kMarkerColor, iob::kMarker);
}

// Completes a material still waiting for its specular colour before making a new one; if an exact
// match stands earlier in the list, that wins. Say two red faces share material 1, still marked,
// and their entries are white and black. The first turns material 1 white. The second finds
// neither a marked red nor a red with black specular, so it gets a new material and leaves the
// first face alone.
pMaterial* ParserIob::MaterialForColorAndSpecular(const pSpectra& d, const pSpectra& s)
{
  int32 marked = fIndex.First(d, kMarkerColor);
  int32 equal = fIndex.First(d, s);
  if (marked >= 0 && (equal < 0 || marked < equal)) {
    pMaterial* material = scene->materials[marked];
    fIndex.SetSpecular(material, s);
    return material;
  }
  if (equal >= 0)
    return scene->materials[equal];
  return NewFaceMaterial(d, s, iob::kMarker);
}

// Works like the specular search, one value further on. Equal entries yield the same opacity bit
// for bit, so comparing exactly is enough to share a material.
pMaterial* ParserIob::MaterialForAttributes(const pSpectra& d, const pSpectra& s, const pColor& t)
{
  float opacity = 1.0f - pSpectra(t).GreyLevel();
  int32 marked = fIndex.First(d, s, iob::kMarker);
  int32 equal = fIndex.First(d, s, opacity);
  if (marked >= 0 && (equal < 0 || marked < equal)) {
    pMaterial* material = scene->materials[marked];
    fIndex.SetOpacity(material, opacity);
    return material;
  }
  if (equal >= 0)
    return scene->materials[equal];
  return NewFaceMaterial(d, s, opacity);
}

pMaterial* ParserIob::NewFaceMaterial(const pSpectra& d, const pSpectra& s, float opacity)
{
  // The count before the addition is also the new material's list position, so the fourth material
  // is "material 3".
  std::string name = "material " + std::to_string(scene->materials.CountItems());
  pMaterial* material = NewMaterial(name.c_str());
  material->SetAmbientAndDiffuse(d);
  material->specular = s;
  material->opacity = opacity;
  material->shininess = 40.0f;
  // Must stay last, since Add files the material under the values it has at that moment.
  fIndex.Add(material);
  return material;
}

// An object with edges and no faces keeps its edges as lines; they index
// the vertices, so the vertices become its line points too.
void ParserIob::KeepEdgesAsLines()
{
  for (int32 i = 0; i < scene->objects.CountItems(); i++) {
    pObject& object = *scene->objects[i];
    if (object.lines.CountItems() == 0 || object.linePoints.CountItems() > 0)
      continue;
    int32 count = object.CountVertices();
    object.linePoints.SetAlloc(count, 0);
    // Vertex v becomes line point v, so the segments keep their indices unchanged.
    for (int32 v = 0; v < count; v++)
      object.linePoints.AddItem((*object.vertices)[v]);
  }
}

// Faces whose per-face entries were all black take the object's own colour.
void ParserIob::ApplyObjectMaterials()
{
  std::unordered_map<std::string, pMaterial*> byName;
  // emplace keeps the first material of a name, so objects with the same name share the one made
  // first.
  for (int32 i = 0; i < scene->materials.CountItems(); i++)
    byName.emplace(scene->materials[i]->name, scene->materials[i]);
  for (int32 i = 0; i < scene->objects.CountItems(); i++) {
    pObject& object = *scene->objects[i];
    // An object "box" looks for "box material"; without a COLR of that name it falls back to the
    // default material.
    auto found = byName.find(std::string(object.name) + " material");
    pMaterial* own = found != byName.end() ? found->second : fDefaultMaterial;
    for (int32 f = 0; f < object.faces.CountItems(); f++) {
      pFace* face = object.faces[f];
      const pMaterial* m = face->material;
      // Black in CLST and RLST gives the two black colours, and black in TLST gives opacity 1, so
      // all three have to hold.
      if (m->diffuse == kBlack && m->specular == kBlack && m->opacity == 1.0f)
        face->material = own;
    }
  }
}

// A value no later list gave stays at the material default, not at the
// marker: an opacity of -1 would draw the faces as transparent.
void ParserIob::ResolveMarkers()
{
  // A fresh material serves as the source of the default values.
  pMaterial defaults("");
  for (int32 i = 0; i < scene->materials.CountItems(); i++) {
    pMaterial* m = scene->materials[i];
    if (m->specular == kMarkerColor)
      m->specular = defaults.specular;
    if (m->opacity == iob::kMarker)
      m->opacity = defaults.opacity;
  }
}
