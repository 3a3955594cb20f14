#include "addons/off/ParserGeom.h"

#include "addons/off/AoffFormat.h"

// Three numbers with a blank before each.
const long kVertexBytes = 6;
// A corner count and its blank.
const long kCountBytes = 2;

ParserGeom::ParserGeom(int32 bufferSize, QEVparser* parent, pScene* shared)
    : AoffSubParser(bufferSize, parent, shared)
{
  SetAppliInterface(parent->GetAppliInterface());
}

int32 ParserGeom::_Parse()
{
  long vertices, faces, edges;
  LexInt(vertices);
  LexInt(faces);
  LexInt(edges);
  CheckCount("ParserGeom::_Parse: vertex count", vertices, kVertexBytes);
  CheckCount("ParserGeom::_Parse: face count", faces, kCountBytes);
  int32 material = scene->materials.Search(kAoffDefaultMaterial);
  if (material < 0)
    throw QEVparserException(QEV_ERR_INTERNAL, "ParserGeom::_Parse: no default material");
  const char* name = GetLexer()->GetInputName();
  pObject* object = NewObject(name, vertices, 0, faces, 0);
  Trace() << "object " << name << QEVbufferEol << QEVbufferAdvance;
  ReadVertices(object, vertices);
  ReadFaces(object, scene->materials[material], faces, vertices);
  Trace() << QEVbufferRetreat;
  return QEV_OK;
}

// Vertices are kept as given, equal ones included.
void ParserGeom::ReadVertices(pObject* object, long count)
{
  Trace() << count << " vertices" << QEVbufferEol << QEVbufferAdvance;
  for (long i = 0; i < count; i++) {
    pPoint3 p;
    LexFloat(p.x);
    LexFloat(p.y);
    LexFloat(p.z);
    Output(Trace(), p);
    Trace() << QEVbufferEol;
    object->vertices->AddItem(p);
  }
  Trace() << QEVbufferRetreat;
}

void ParserGeom::ReadFaces(pObject* object, pMaterial* material, long count, long vertices)
{
  Trace() << count << " faces" << QEVbufferEol << QEVbufferAdvance;
  for (long face = 0; face < count; face++) {
    long corners;
    LexInt(corners);
    CheckCount("ParserGeom::_Parse: corner count", corners, kCountBytes);
    Trace() << corners;
    fIndices.resize(size_t(corners));
    std::optional<long> outside;
    for (long i = 0; i < corners; i++) {
      long number;
      LexInt(number);
      // Checked as read: a number beyond 32 bits must not wrap into the list.
      if ((number < 1 || number > vertices) && !outside)
        outside = number;
      fIndices[size_t(i)] = int32(number - 1);
      Trace() << ' ' << number - 1;
    }
    Trace() << QEVbufferEol;
    if (KeepFace(face, corners, outside, vertices))
      object->faces.AddItem(pFace(material, corners, fIndices.data()));
  }
  Trace() << QEVbufferRetreat;
}

// A face that names no vertex of the list, or has too few corners to be a
// polygon, is dropped with a line on the trace rather than kept dangling.
bool ParserGeom::KeepFace(long face, long corners, std::optional<long> outside, long vertices)
{
  if (corners < 3) {
    Trace() << "face " << face + 1 << " dropped: " << corners << " corners, a polygon needs 3"
            << QEVbufferEol;
    return false;
  }
  if (outside) {
    Trace() << "face " << face + 1 << " dropped: vertex " << *outside << " is not in 1.."
            << vertices << QEVbufferEol;
    return false;
  }
  return true;
}
