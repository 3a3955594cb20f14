#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfMesh.h"
#include "addons/dxf/ParserDxf.h"

#include <cmath>

// Each entity's groups have been read whole (a point the entity does not
// give is the origin); these turn them into a shape on the entity's layer.
// Entities drawn in their own plane (circles, arcs, 2-D polylines, solids,
// inserts) are carried into the world by their extrusion direction.

namespace {

const double kDegrees = M_PI / 180.0;

}  // namespace

long ParserDxf::LayerOf(const DxfEntity& e) const
{
  return e.layer >= 0 ? e.layer : fDefaultLayer;
}

// A colour number outside 1 to 255 other than BYBLOCK reads as BYLAYER;
// a true colour stands before the number.
DxfColor ParserDxf::ColorOf(const DxfEntity& e)
{
  if (e.trueColor >= 0)
    return DxfColor::True(uint32(e.trueColor));
  if (e.color == DXF_COLOR_BYBLOCK)
    return {DxfColor::kByBlock, 0};
  if (e.color > 0 && e.color < DXF_COLOR_BYLAYER)
    return DxfColor::Index(uint8(e.color));
  return {};
}

DxfTransform ParserDxf::OcsOf(const DxfEntity& e)
{
  return DxfTransform::Ocs(e.extrusion[0], e.extrusion[1], e.extrusion[2]);
}

// The shape drawn in the entity's own plane, carried into the world.
void ParserDxf::EmitInPlane(const DxfEntity& e)
{
  DxfTransform ocs = OcsOf(e);
  if (!ocs.IsIdentity()) {
    for (pPoint3& p : fShape.points)
      p = ocs.Apply(p);
  }
  Emit();
}

DxfShape& ParserDxf::Shape(DxfShape::Kind kind, const DxfEntity& e)
{
  fShape.Clear(kind, LayerOf(e), ColorOf(e));
  return fShape;
}

void ParserDxf::BuildLine(const DxfEntity& e)
{
  DxfShape& shape = Shape(DxfShape::kLines, e);
  shape.points = {e.Point(0), e.Point(1)};
  shape.Chain(0, false);
  Emit();
}

void ParserDxf::BuildPoint(const DxfEntity& e)
{
  DxfShape& shape = Shape(DxfShape::kLines, e);
  shape.points.push_back(e.Point(0));
  shape.dots.push_back(0);
  Emit();
}

// Corners 10 to 13; without a fourth, or with the fourth on the third, a
// triangle. The outline runs through the corners in `order`.
void ParserDxf::AddCorners(const DxfEntity& e, const long (&order)[4])
{
  DxfShape& shape = Shape(DxfShape::kFaces, e);
  for (int i = 0; i < 3; i++)
    shape.points.push_back(e.Point(i));
  pPoint3 fourth = e.Given(3) ? e.Point(3) : e.Point(2);
  if (fourth == shape.points[2])
    shape.faces.push_back({3, {0, 1, 2, 0}});
  else {
    shape.points.push_back(fourth);
    shape.faces.push_back({4, {order[0], order[1], order[2], order[3]}});
  }
}

void ParserDxf::Build3dFace(const DxfEntity& e)
{
  AddCorners(e, {0, 1, 2, 3});
  Emit();
}

// SOLID and TRACE give their corners in zig-zag order, in their own plane.
void ParserDxf::BuildSolid(const DxfEntity& e)
{
  AddCorners(e, {0, 1, 3, 2});
  EmitInPlane(e);
}

void ParserDxf::BuildCircle(const DxfEntity& e)
{
  DxfShape& shape = Shape(DxfShape::kLines, e);
  pPoint3 c = e.Point(0);
  dxfcurve::Arc(shape.points, c.x, c.y, c.z, e.Real(40, 0), 0, 2 * M_PI);
  shape.points.pop_back();  // the end is the start
  shape.Chain(0, true);
  EmitInPlane(e);
}

void ParserDxf::BuildArc(const DxfEntity& e)
{
  DxfShape& shape = Shape(DxfShape::kLines, e);
  pPoint3 c = e.Point(0);
  double start = e.Real(50, 0), end = e.Real(51, 360);
  double sweep = std::fmod(end - start, 360.0);
  if (sweep <= 0)
    sweep += 360;
  dxfcurve::Arc(shape.points, c.x, c.y, c.z, e.Real(40, 0), start * kDegrees, sweep * kDegrees);
  shape.Chain(0, false);
  EmitInPlane(e);
}

// Centre and major axis are world coordinates; the minor axis is the major
// turned a quarter about the extrusion and shortened by the ratio.
void ParserDxf::BuildEllipse(const DxfEntity& e)
{
  DxfShape& shape = Shape(DxfShape::kLines, e);
  pPoint3 m = e.Point(1);
  double major[3] = {m.x, m.y, m.z};
  const double* n = e.extrusion;
  double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0))
    length = 1;
  double ratio = e.Real(40, 1) / length;
  double minor[3] = {(n[1] * major[2] - n[2] * major[1]) * ratio,
                     (n[2] * major[0] - n[0] * major[2]) * ratio,
                     (n[0] * major[1] - n[1] * major[0]) * ratio};
  double start = e.Real(41, 0), end = e.Real(42, 2 * M_PI);
  dxfcurve::Ellipse(shape.points, e.Point(0), major, minor, start, end);
  bool full = std::fabs(end - start) >= 2 * M_PI - 1e-9 || start == end;
  if (full)
    shape.points.pop_back();
  shape.Chain(0, full);
  Emit();
}

// Vertices in the entity's plane at its elevation; a bulge bends the
// segment that starts at its vertex.
void ParserDxf::AddPlanarChain(const DxfEntity& e, const std::vector<DxfEntity::Vertex>& vertices,
                               double z, bool closed)
{
  DxfShape& shape = Shape(DxfShape::kLines, e);
  for (size_t i = 0; i < vertices.size(); i++) {
    pPoint3 p(float(vertices[i].x), float(vertices[i].y), float(z));
    if (i == 0)
      shape.points.push_back(p);
    else
      dxfcurve::Bulge(shape.points, shape.points.back(), p, vertices[i - 1].bulge);
  }
  if (closed && vertices.size() > 1 && vertices.back().bulge != 0) {
    dxfcurve::Bulge(shape.points, shape.points.back(), shape.points.front(), vertices.back().bulge);
    shape.points.pop_back();
  }
  shape.Chain(0, closed);
  EmitInPlane(e);
}

void ParserDxf::BuildLwPolyline(const DxfEntity& e)
{
  AddPlanarChain(e, e.vertices, e.elevation, e.Integer(DXF_CODE_FLAGS, 0) & DXF_POLY_CLOSED_M);
}

// The header, then VERTEX entities up to SEQEND. A polygon mesh (flag 16)
// and a polyface mesh (flag 64) make faces; a 3-D polyline (flag 8) and a
// 2-D one (neither) a chain of segments. Spline frame points are not on the
// curve and are left out.
void ParserDxf::BuildPolyline(const DxfEntity& e)
{
  long flags = e.Integer(DXF_CODE_FLAGS, 0);
  bool is3d = flags & DXF_POLY_3D, mesh = !is3d && (flags & DXF_POLY_MESH);
  bool polyface = !is3d && !mesh && (flags & DXF_POLY_FACE_MESH);
  std::vector<pPoint3> points;
  std::vector<DxfEntity::Vertex> planar;
  std::vector<DxfShape::Face> records;
  long badRecords = 0;
  // A file cut short ends the vertex list as well as the entity.
  while (!IsGroup(DXF_CODE_ENTITY, DXF_SEQEND) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    if (!IsGroup(DXF_CODE_ENTITY, DXF_VERTEX)) {
      SkipGroup();
      continue;
    }
    SkipGroup();
    fVertex.Reset(false);
    ReadEntityGroups(fVertex);
    long vertexFlags = fVertex.Integer(DXF_CODE_FLAGS, 0);
    bool faceRecord = (vertexFlags & DXF_VERTEX_FACE_RECORD) && !(vertexFlags & DXF_VERTEX_MESH);
    if (polyface && faceRecord) {
      DxfShape::Face face{0, {0, 0, 0, 0}};
      for (long code = DXF_CODE_MESH_M; code <= DXF_CODE_SMOOTH_N; code++) {
        // A negative number hides the edge from that corner; the corner stays.
        long index = std::labs(fVertex.Integer(code, 0));
        if (index != 0 && (face.count == 0 || face.index[face.count - 1] != index - 1))
          face.index[face.count++] = index - 1;
      }
      if (face.count == 4 && face.index[3] == face.index[0])
        face.count = 3;
      if (face.count >= 3)
        records.push_back(face);
      else
        badRecords++;
    } else if (mesh || polyface || is3d) {
      if (!(vertexFlags & DXF_VERTEX_CONTROL) || mesh || polyface)
        points.push_back(fVertex.Point(0));
    } else if (!(vertexFlags & DXF_VERTEX_CONTROL)) {
      pPoint3 p = fVertex.Point(0);
      planar.push_back({p.x, p.y, fVertex.Real(DXF_CODE_BULGE, 0)});
    }
  }
  Match(DXF_CODE_ENTITY, DXF_SEQEND);
  if (mesh) {
    AddPolygonMesh(e, points);
  } else if (polyface) {
    AddPolyfaceMesh(e, points, records, badRecords);
  } else if (is3d) {
    DxfShape& shape = Shape(DxfShape::kLines, e);
    shape.points = points;
    shape.Chain(0, flags & DXF_POLY_CLOSED_M);
    Emit();
  } else {
    AddPlanarChain(e, planar, e.Point(0).z, flags & DXF_POLY_CLOSED_M);
  }
}

// M x N vertices in rows; smooth-surface counts, when both are given,
// replace M and N.
void ParserDxf::AddPolygonMesh(const DxfEntity& e, const std::vector<pPoint3>& points)
{
  long m = e.Integer(DXF_CODE_MESH_M, 0), n = e.Integer(DXF_CODE_MESH_N, 0);
  long smoothM = e.Integer(DXF_CODE_SMOOTH_M, 0), smoothN = e.Integer(DXF_CODE_SMOOTH_N, 0);
  if (smoothM != 0 && smoothN != 0) {
    m = smoothM;
    n = smoothN;
  }
  DxfMesh grid(m, n, e.Integer(DXF_CODE_FLAGS, 0), long(points.size()));
  if (grid.IsShort()) {
    Trace() << "polyline mesh " << m << " x " << n << " has only " << long(points.size())
            << " vertices: faces on the missing ones dropped" << QEVbufferEol;
  }
  DxfShape& shape = Shape(DxfShape::kFaces, e);
  shape.points = points;
  for (const DxfMesh::Quad& q : grid.Faces())
    shape.faces.push_back({4, {q.a, q.b, q.c, q.d}});
  Emit();
}

// Face records name vertices by their place among the polyline's vertices,
// counting from 1.
void ParserDxf::AddPolyfaceMesh(const DxfEntity& e, const std::vector<pPoint3>& points,
                                const std::vector<DxfShape::Face>& records, long unusable)
{
  DxfShape& shape = Shape(DxfShape::kFaces, e);
  shape.points = points;
  long dropped = unusable;
  for (const DxfShape::Face& face : records) {
    bool inside = true;
    for (int i = 0; i < face.count; i++)
      inside &= face.index[i] < long(points.size());
    if (inside)
      shape.faces.push_back(face);
    else
      dropped++;
  }
  if (dropped > 0) {
    Trace() << "polyface mesh: " << dropped << " of " << long(records.size()) + unusable
            << " faces name fewer than 3 or missing vertices, dropped" << QEVbufferEol;
  }
  Emit();
}

// The block's base point lands on the insertion point, scaled and turned
// there; rows and columns repeat it along the turned axes.
void ParserDxf::BuildInsert(const DxfEntity& e)
{
  DxfInsert insert;
  insert.block = e.name;
  insert.layer = LayerOf(e);
  insert.color = ColorOf(e);
  pPoint3 at = e.Point(0);
  insert.place = OcsOf(e) * DxfTransform::Translation(at.x, at.y, at.z)
                 * DxfTransform::RotationZ(e.Real(DXF_CODE_ROTATION, 0) * kDegrees);
  insert.scale[0] = e.Real(41, 1);
  insert.scale[1] = e.Real(42, 1);
  insert.scale[2] = e.Real(43, 1);
  insert.columns = std::max(e.Integer(70, 1), 1L);
  insert.rows = std::max(e.Integer(71, 1), 1L);
  insert.columnSpacing = e.Real(44, 0);
  insert.rowSpacing = e.Real(45, 0);
  AddInsert(std::move(insert));
}

// A dimension draws as its block, whose geometry is in world coordinates.
void ParserDxf::BuildDimension(const DxfEntity& e)
{
  DxfInsert insert{e.name, LayerOf(e), ColorOf(e), DxfTransform(), {1, 1, 1}, 1, 1, 0, 0};
  AddInsert(std::move(insert));
}
