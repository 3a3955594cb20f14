/*
 * Writes a readable trace of a scene and its parts to a text stream. The scene writer descends
 * into lights, materials and objects as the flags ask, and their writers use the small ones for
 * points, colours, boxes and spheres. The scene's counts appear whatever the flags say; the flags
 * add the listings under them. Block writers indent with QEVbufferAdvance and must undo it with
 * QEVbufferRetreat on the same path, while the point, box, sphere and colour writers leave the end
 * of line to their caller.
 */
#include "lib/sorvane/SorvaneParser.h"

#include "lib/sorvane/FloatColor4.h"
#include "lib/sorvane/pColor.h"
#include "lib/sorvane/pColor4.h"
#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pSpotlight.h"
#include "lib/sorvane/pTexPoint.h"
#include "qev/QEVtextBufferedOutput.h"

// Lets the block writers return before walking lists whose text would be thrown away.
static bool Writes(const QEVtextBufferedOutput& out)
{
  return (out.GetOutputs() & QEV_OUTPUT_DISCARD) == 0 && !out.IsSilent();
}

// "<count> <word>", with the plural "s" only where the scene asks for it.
static void CountLine(QEVtextBufferedOutput& out, int32 count, const char* word, bool plural)
{
  // With plural set, 0 and 1 give "0 light" and "1 light", 2 gives "2 lights"; without it the word
  // stands as passed.
  out << long(count) << word;
  if (plural && count > 1)
    out << 's';
  out << QEVbufferEol;
}

static float Element(const pVector4& row, int i)
{
  return i == 0 ? row.x : i == 1 ? row.y : i == 2 ? row.z : row.w;
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pScene* scene, uint32 flags)
{
  if (!Writes(out) || scene == nullptr)
    return;
  out << "scene '" << scene->name << "'" << QEVbufferEol << QEVbufferAdvance;
  if (flags & SORVANE_TRACE_VIEW) {
    const pViewSys& view = scene->view;
    // The labels are padded to the width of "from ", so the five values start in one column.
    out << "from ";
    Output(out, view.from);
    out << QEVbufferEol << "  to ";
    Output(out, view.to);
    out << QEVbufferEol << "   u ";
    Output(out, view.u);
    out << QEVbufferEol << "   v ";
    Output(out, view.v);
    out << QEVbufferEol << "   n ";
    Output(out, view.n);
    out << QEVbufferEol << QEVbufferEol;
  }
  if (flags & SORVANE_TRACE_SCENE_BOUNDS) {
    out << "bounding box: ";
    Output(out, scene->box);
    out << QEVbufferEol << "bounding sphere: ";
    Output(out, scene->sphere);
    out << QEVbufferEol;
  }
  // Written under no flag, like the counts below.
  out << "ambient light: ";
  Output(out, scene->ambientLight);
  out << QEVbufferEol;

  CountLine(out, scene->lights.CountItems(), " light", true);
  if (flags & SORVANE_TRACE_LIGHTS) {
    out << QEVbufferAdvance;
    for (int32 i = 0; i < scene->lights.CountItems(); i++) {
      Output(out, scene->lights[i]);
      out << QEVbufferEol;
    }
    out << QEVbufferRetreat;
  }
  CountLine(out, scene->materials.CountItems(), " material", true);
  if (flags & SORVANE_TRACE_MATERIALS) {
    out << QEVbufferAdvance;
    for (int32 i = 0; i < scene->materials.CountItems(); i++) {
      Output(out, scene->materials[i]);
      out << QEVbufferEol;
    }
    out << QEVbufferRetreat;
  }
  CountLine(out, scene->objects.CountItems(), " object", true);
  // The mask 8160 covers bits 32 to 4096, so SORVANE_TRACE_FACES (1024) alone opens a block for
  // each object, while SORVANE_TRACE_MATERIALS (8) alone leaves just the count.
  if (flags & SORVANE_TRACE_OBJECTS) {
    out << QEVbufferAdvance;
    for (int32 i = 0; i < scene->objects.CountItems(); i++) {
      Output(out, scene->objects[i], flags);
      out << QEVbufferEol;
    }
    out << QEVbufferRetreat;
  }
  out << QEVbufferRetreat << "done " << scene->name << QEVbufferEol;
}

// A line point named by a dot or a segment; one the list does not hold is
// shown by its index rather than read.
static void OutputLinePoint(QEVtextBufferedOutput& out, const pObject* object, int32 index)
{
  // Both ends of the range are tested: with 4 points, -1 and 4 print as "(no point -1)" and "(no
  // point 4)".
  if (index >= 0 && index < object->linePoints.CountItems())
    SorvaneParser::Output(out, object->linePoints[index]);
  else
    out << "(no point " << long(index) << ")";
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pObject* object, uint32 flags)
{
  if (!Writes(out) || object == nullptr)
    return;
  out << "object '" << object->name << "'" << QEVbufferEol << QEVbufferAdvance;
  if (flags & SORVANE_TRACE_OBJECT_BOUNDS) {
    out << "bounding box: ";
    Output(out, object->box);
    out << QEVbufferEol << "bounding sphere: ";
    Output(out, object->sphere);
    out << QEVbufferEol;
  }
  // The matrix writer ends each of its four lines itself, so no end of line follows here.
  if (flags & SORVANE_TRACE_OBJECT_MATRIX)
    Output(out, object->transform);

  // linePoints gets a count only; its points are shown through the dots and lines that index it.
  CountLine(out, object->linePoints.CountItems(), " stupid vertices", false);
  CountLine(out, object->dots.CountItems(), " dots", false);
  if (flags & SORVANE_TRACE_DOTS) {
    out << QEVbufferAdvance;
    for (int32 i = 0; i < object->dots.CountItems(); i++) {
      OutputLinePoint(out, object, object->dots[i]);
      out << QEVbufferEol;
    }
    out << QEVbufferRetreat;
  }
  CountLine(out, object->lines.CountItems(), " lines", false);
  if (flags & SORVANE_TRACE_LINES) {
    out << QEVbufferAdvance;
    for (int32 i = 0; i < object->lines.CountItems(); i++) {
      // Each end is looked up on its own, so a segment with one bad index still shows the other
      // point.
      OutputLinePoint(out, object, object->lines[i].first);
      out << " -> ";
      OutputLinePoint(out, object, object->lines[i].second);
      out << QEVbufferEol;
    }
    out << QEVbufferRetreat;
  }
  // When OwnVertices() is false, neither count nor list appears, even with SORVANE_TRACE_VERTICES;
  // the face count below is still written.
  if (object->OwnVertices()) {
    CountLine(out, object->CountVertices(), " vertices", false);
    if (flags & SORVANE_TRACE_VERTICES) {
      out << QEVbufferAdvance;
      for (int32 i = 0; i < object->CountVertices(); i++) {
        Output(out, (*object->vertices)[i]);
        out << QEVbufferEol;
      }
      out << QEVbufferRetreat;
    }
  }
  CountLine(out, object->faces.CountItems(), " faces", false);
  if (flags & SORVANE_TRACE_FACES) {
    out << QEVbufferAdvance;
    for (int32 i = 0; i < object->faces.CountItems(); i++) {
      Output(out, object->faces[i]);
      out << QEVbufferEol;
    }
    out << QEVbufferRetreat;
  }
  out << QEVbufferRetreat;
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pLight* light)
{
  if (!Writes(out) || light == nullptr)
    return;
  out << (light->IsSpotlight() ? "spotlight: " : "light: ") << light->name << QEVbufferEol
      << QEVbufferAdvance;
  // The static_cast relies on IsPositional() being true just for pPositionalLight and types
  // derived from it.
  if (light->IsPositional()) {
    out << "position: ";
    Output(out, static_cast<const pPositionalLight*>(light)->position);
  } else {
    out << "direction: ";
    // Checked at run time, so a light that is neither positional nor directional prints {0 0 0}
    // instead of being read as the wrong type.
    const pDirectionalLight* directional = dynamic_cast<const pDirectionalLight*>(light);
    Output(out, directional != nullptr ? directional->direction : pVector3(0, 0, 0));
  }
  if (light->IsSpotlight()) {
    // The same rule holds here: IsSpotlight() has to imply pSpotlight.
    const pSpotlight* spot = static_cast<const pSpotlight*>(light);
    out << "exponent " << spot->exponent << ", "
        << "cutoff " << spot->cutoff;
  }
  out << QEVbufferEol << "ambient = ";
  Output(out, light->ambient);
  out << QEVbufferEol << "diffuse = ";
  Output(out, light->diffuse);
  out << QEVbufferEol << "specular = ";
  Output(out, light->specular);
  out << QEVbufferEol << "attenuation = " << light->constantAttenuation << ", "
      << light->linearAttenuation << ", " << light->quadraticAttenuation << QEVbufferEol
      << QEVbufferRetreat;
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pMaterial* material)
{
  if (!Writes(out) || material == nullptr)
    return;
  out << "material '" << material->name << "'" << QEVbufferEol << QEVbufferAdvance;
  out << "opacity = " << material->opacity << QEVbufferEol << "ambient = ";
  Output(out, material->ambient);
  out << QEVbufferEol << "diffuse = ";
  Output(out, material->diffuse);
  out << QEVbufferEol << "specular = ";
  Output(out, material->specular);
  out << QEVbufferEol << "emission = ";
  Output(out, material->emission);
  out << QEVbufferEol << "shininess = " << material->shininess << QEVbufferEol;
  // Only what a file gave: the traces of files without them stay as they were.
  if (material->doubleSided)
    out << "double sided" << QEVbufferEol;
  if (material->texture.name != nullptr)
    out << "texture = '" << material->texture.name << "'" << QEVbufferEol;
  out << QEVbufferRetreat;
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pFace* face)
{
  // Asks SkipsText() rather than Writes(), as do the small writers for boxes, points and colours
  // below; the matrix writer tests nothing.
  if (face == nullptr || out.SkipsText())
    return;
  // A face without material keeps its quotes: corners 0, 1, 2 print as '': 0 1 2.
  out << '\'' << (face->material != nullptr ? face->material->name : "") << "': ";
  for (int32 i = 0; i < face->CountVertices(); i++) {
    if (i > 0)
      out << ' ';
    out << long((*face)[i]);
  }
}

// With W = (5, 6, 7, 1), the numbers 5, 6, 7 and 1 end the four lines from top to bottom.
void SorvaneParser::Output(QEVtextBufferedOutput& out, const pMatrix4& m)
{
  // Each line is one column: element i of rows X, Y, Z, W.
  for (int i = 0; i < 4; i++)
    out << '[' << Element(m.X, i) << ' ' << Element(m.Y, i) << ' ' << Element(m.Z, i) << ' '
        << Element(m.W, i) << ']' << QEVbufferEol;
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pBox& b)
{
  if (out.SkipsText())
    return;
  out << '[';
  Output(out, b.min);
  out << " -> ";
  Output(out, b.max);
  out << ']';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pSphere& s)
{
  if (out.SkipsText())
    return;
  out << '[';
  Output(out, s.center);
  out << ", " << s.radius << ']';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pPoint3& p)
{
  if (out.SkipsText())
    return;
  // Round brackets mark points and braces vectors, so the two stay apart in a trace.
  out << '(' << p.x << ' ' << p.y << ' ' << p.z << ')';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pVector3& v)
{
  if (out.SkipsText())
    return;
  out << '{' << v.x << ' ' << v.y << ' ' << v.z << '}';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pTexPoint& t)
{
  if (out.SkipsText())
    return;
  out << '{' << t.s << ' ' << t.t << ' ' << t.r << ' ' << t.q << '}';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pSpectra& c)
{
  if (out.SkipsText())
    return;
  // The floats are printed as held, with no scaling to 255 and no clamping.
  out << '[' << c.r << ' ' << c.g << ' ' << c.b << ']';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pSpectra4& c)
{
  if (out.SkipsText())
    return;
  out << '[' << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a << ']';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pColor& c)
{
  if (out.SkipsText())
    return;
  // Cast to long so that the components print as whole numbers, even if their type is a character
  // type.
  out << '[' << long(c.r) << ' ' << long(c.g) << ' ' << long(c.b) << ']';
}

void SorvaneParser::Output(QEVtextBufferedOutput& out, const pColor4& c)
{
  if (out.SkipsText())
    return;
  out << '[' << long(c.r) << ' ' << long(c.g) << ' ' << long(c.b) << ' ' << long(c.a) << ']';
}
