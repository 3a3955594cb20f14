#pragma once

#include "addons/dxf/DxfGeometry.h"
#include "lib/sorvane/pPoint3.h"
#include "platform/support/SupportDefs.h"

#include <string>
#include <unordered_map>
#include <vector>

// A colour as an entity gives it: by layer, by block, an AutoCAD colour
// number or a true colour (0xRRGGBB).
struct DxfColor {
  enum Kind : uint8 { kByLayer, kByBlock, kIndex, kTrue };
  Kind kind = kByLayer;
  uint32 value = 0;

  static DxfColor Index(uint8 index) { return {kIndex, index}; }
  static DxfColor True(uint32 rgb) { return {kTrue, rgb & 0xffffff}; }
};

// What one entity draws, before it is placed: faces on its points, or
// segments and dots between them, on a layer in a colour.
struct DxfShape {
  struct Face {
    int count;  // 3 or 4
    long index[4];
  };
  enum Kind : uint8 { kFaces, kLines };

  void Clear(Kind newKind, long newLayer, DxfColor newColor)
  {
    kind = newKind;
    layer = newLayer;
    color = newColor;
    points.clear();
    faces.clear();
    segments.clear();
    dots.clear();
  }
  // Segments joining the points from `first` on in order, and back to the
  // first of them when closed.
  void Chain(size_t first, bool closed)
  {
    for (size_t i = first; i + 1 < points.size(); i++)
      segments.push_back({long(i), long(i + 1)});
    if (closed && points.size() > first + 2)
      segments.push_back({long(points.size() - 1), long(first)});
  }

  Kind kind = kLines;
  long layer = -1;
  DxfColor color;
  std::vector<pPoint3> points;
  std::vector<Face> faces;
  std::vector<std::pair<long, long>> segments;
  std::vector<long> dots;
};

// A block placed in the drawing or in another block, row by row and column
// by column.
struct DxfInsert {
  std::string block;
  long layer;
  DxfColor color;
  DxfTransform place;  // extrusion, insertion point and rotation
  double scale[3];
  long columns, rows;
  double columnSpacing, rowSpacing;
};

struct DxfBlock {
  pPoint3 base;
  std::vector<DxfShape> shapes;
  std::vector<DxfInsert> inserts;
  size_t points = 0;     // over all its shapes
  bool placing = false;  // inside its own placement: a cycle
};

// Where placed geometry goes: the transform to the world, and inside a block
// the layer and colour that layer 0 and BYBLOCK stand for.
struct DxfPlacement {
  DxfTransform transform;
  bool inBlock = false;
  long layer = -1;
  DxfColor color;
};
