#include "addons/3d2/Parser3d2.h"

#include "addons/iff/ObjectLists.h"

#include <algorithm>
#include <string>

Parser3d2::Parser3d2(int32 bufferSize) : ReaderParser<QEVbinParser>(bufferSize)
{
  GetInput()->SetInputEndianness(QEV_BIG_ENDIAN);
}

int32 Parser3d2::_CheckInput()
{
  return ReadHeader() && fMagic == cad3d::kMagic ? QEV_OK : QEV_ERR_WRONG_FORMAT;
}

int32 Parser3d2::_Parse()
{
  SorvaneParser::Reset();
  if (!ReadHeader() || fMagic != cad3d::kMagic)
    return QEV_ERR_WRONG_FORMAT;
  Locked([this] { SetupScene(); });
  for (uint16 i = 0; i < fObjectCount; i++)
    Locked([this, i] { ReadObject(i); });
  ObjectLists::DropIndicesOutside(*scene, Trace());
  return FinishScene(Frame());
}

template <class Step>
void Parser3d2::Locked(Step&& step)
{
  // Skipping the step instead would leave the input in the middle of an
  // object, and the lock is only refused once the parse is aborted.
  if (!Lock())
    throw QEVabortException();
  struct Unlocker {
    QEVparser& parser;
    ~Unlocker() { parser.Unlock(); }
  } unlocker{*this};
  step();
}

// False when the input is too short to hold a header.
bool Parser3d2::ReadHeader()
{
  try {
    ReadHeaderFields();
  } catch (const QEVparserException&) {
    return false;
  }
  return true;
}

void Parser3d2::ReadHeaderFields()
{
  ReadInt16(fMagic);
  ReadInt16(fObjectCount);
  for (uint16& s : fLightSwitch)
    ReadInt16(s);
  for (uint16& b : fLightBrightness)
    ReadInt16(b);
  ReadInt16(fUnused);
  for (int16& c : fLightCoordinates)
    ReadInt16(c);
  for (uint16& p : fPalette)
    ReadInt16(p);
  for (uint16& w : fUnusedWords)
    ReadInt16(w);
  for (uint16& w : fUnusedTail)
    ReadInt16(w);
  SkipBytes(cad3d::kHeaderPadding);
}

ReaderFrameValues Parser3d2::Frame() const
{
  // The header's count sizes the objects list only as far as the file can
  // hold that many objects.
  int64 left = int64(GetInputSize()) - GetPosition();
  long objects = long(std::min<int64>(fObjectCount, left / cad3d::kMinObjectSize));
  ReaderFrameValues values;
  values.sizes = {cad3d::kLights, 0, cad3d::kMaterials, 0, objects, 0};
  values.setsAmbient = false;
  values.lightDirection = pVector3(-0.5f, 0.8f, -0.5f);
  values.traceFlags = 110;
  return values;
}

void Parser3d2::SetupScene()
{
  BeginScene(Frame());
  for (int32 i = 0; i < cad3d::kMaterials; i++) {
    std::string name = "material " + std::to_string(scene->materials.CountItems());
    pMaterial* material = NewMaterial(name.c_str());
    uint16 p = fPalette[i];
    pSpectra color(((p >> 8) & 15) / 15.0f, ((p >> 4) & 15) / 15.0f, (p & 15) / 15.0f);
    material->SetAmbientAndDiffuse(color);
    material->specular.Set(0.5f, 0.5f, 0.5f);
    material->shininess = 10.0f;
  }
  const char* names[cad3d::kLights] = {"light A", "light B", "light C"};
  for (int32 i = 0; i < cad3d::kLights; i++) {
    if (fLightSwitch[i] == 0)
      continue;
    const int16* s = fLightCoordinates + 3 * i;
    pPoint3 position(s[2] * cad3d::kUnit, s[1] * cad3d::kUnit, s[0] * cad3d::kUnit);
    pPositionalLight* light = NewPositionalLight(names[i], position);
    float level = fLightBrightness[i] * cad3d::kBrightnessUnit;
    light->SetAmbientAndDiffuse(pSpectra(level, level, level));
    light->specular.Set(0.7f, 0.7f, 0.7f);
  }
}

void Parser3d2::ReadObject(uint16 index)
{
  // The name and the vertex count.
  RequireBytes(cad3d::kNameSize + 2, "ReadObject: object " + std::to_string(index + 1) + " of "
                                         + std::to_string(fObjectCount));
  char name[cad3d::kNameSize + 1];
  ReadBytes(name, cad3d::kNameSize);
  // A name filling all nine bytes ends there.
  name[cad3d::kNameSize] = '\0';
  Trace() << "obj '" << name << "'" << QEVbufferEol;
  pObject* object = NewObject(name);
  ReadObjectVertices(object);
  ReadObjectFaces(object);
}

void Parser3d2::ReadObjectVertices(pObject* object)
{
  uint16 count;
  ReadInt16(count);
  RequireBytes(count * cad3d::kVertexSize, "ReadObjectVertices: " + std::to_string(count)
                                               + " vertices of object '" + object->name + "'");
  object->vertices->SetAlloc(count, 0);
  for (uint16 i = 0; i < count; i++) {
    int16 x, y, z;
    ReadInt16(x);
    ReadInt16(y);
    ReadInt16(z);
    object->vertices->AddItem(pPoint3(x * cad3d::kUnit, y * cad3d::kUnit, z * cad3d::kUnit));
  }
  Trace() << QEVbufferAdvance << count << " vertices parsed" << QEVbufferEol << QEVbufferRetreat;
}

void Parser3d2::ReadObjectFaces(pObject* object)
{
  RequireBytes(2, std::string("ReadObjectFaces: the face count of object '") + object->name + "'");
  uint16 count;
  ReadInt16(count);
  RequireBytes(count * cad3d::kFaceSize, "ReadObjectFaces: " + std::to_string(count)
                                             + " faces of object '" + object->name + "'");
  object->faces.SetAlloc(count, 0);
  for (uint16 i = 0; i < count; i++) {
    int16 a, b, c, color;
    ReadInt16(a);
    ReadInt16(b);
    ReadInt16(c);
    ReadInt16(color);
    pMaterial* material = scene->materials[color & cad3d::kColorMask];
    object->faces.AddItem(pFace(material, a, b, c));
  }
  Trace() << QEVbufferAdvance << count << " faces parsed" << QEVbufferEol << QEVbufferRetreat;
}

// Counts from the file are checked against the bytes left before a list is
// sized from them, and every read of an object is checked first, so that a
// short file is reported with the object it cuts.
void Parser3d2::RequireBytes(int64 bytes, const std::string& what) const
{
  int64 left = int64(GetInputSize()) - GetPosition();
  if (left >= bytes)
    return;
  std::string where = what + " past the end of the file";
  throw QEVmismatchLength(where.c_str(), bytes, left);
}
