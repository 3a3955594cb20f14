#pragma once

#include "addons/dxf/DxfFormat.h"
#include "lib/sorvane/pPoint3.h"

#include <string>
#include <vector>

// The groups of one entity or table entry as read, in whatever order the
// file gave them. Geometry is built from it once the entry is complete.
struct DxfEntity {
  // An LWPOLYLINE vertex: its 10, 20 and 42 groups.
  struct Vertex {
    double x, y, bulge;
  };

  static const int kPoints = 4;     // 10 to 13
  static const int kReals = 12;     // 40 to 51
  static const int kIntegers = 10;  // 70 to 79

  void Reset(bool listVertices)
  {
    vertexList = listVertices;
    layer = -1;
    color = DXF_COLOR_BYLAYER;
    trueColor = -1;
    for (int i = 0; i < kPoints; i++) {
      point[i][0] = point[i][1] = point[i][2] = 0;
      given[i] = 0;
    }
    extrusion[0] = extrusion[1] = 0;
    extrusion[2] = 1;
    elevation = 0;
    realGiven = integerGiven = 0;
    follow = 0;
    name.clear();
    vertices.clear();
  }

  bool Given(int index) const { return given[index] != 0; }
  // Point 10 + index; a point without its z group lies at the elevation.
  pPoint3 Point(int index) const
  {
    return pPoint3(float(point[index][0]), float(point[index][1]),
                   float(given[index] & 4 ? point[index][2] : elevation));
  }
  double Real(long code, double absent) const
  {
    int i = int(code - DXF_CODE_REAL);
    return realGiven & (1u << i) ? real[i] : absent;
  }
  long Integer(long code, long absent) const
  {
    int i = int(code - DXF_CODE_FLAGS);
    return integerGiven & (1u << i) ? integer[i] : absent;
  }

  bool vertexList;  // 10, 20 and 42 groups make Vertex entries (LWPOLYLINE)
  long layer;       // layer id, -1 when the entity names none
  long color;       // 62
  long trueColor;   // 420, -1 when absent
  double point[kPoints][3];
  unsigned char given[kPoints];  // bits 1, 2, 4: x, y, z given
  double extrusion[3];
  double elevation;
  double real[kReals];
  long integer[kIntegers];
  unsigned realGiven, integerGiven;
  long follow;       // 66
  std::string name;  // 2: block name
  std::vector<Vertex> vertices;
};
