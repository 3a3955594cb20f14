#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfParseStep.h"
#include "addons/dxf/ParserDxf.h"

namespace {

// Deeper nesting than this is a cycle in disguise or a file built to hurt.
const int kMaxDepth = 16;

const DxfPlacement kWorld;

}  // namespace

void ParserDxf::ReadBlocks()
{
  SkipGroup();
  while (!IsGroup(DXF_CODE_ENTITY, DXF_ENDSEC) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    DxfParseStep step(*this);
    if (IsGroup(DXF_CODE_ENTITY, DXF_BLOCK))
      ReadBlock();
    else
      SkipGroup();
  }
  Match(DXF_CODE_ENTITY, DXF_ENDSEC);
}

// A block keeps its entities' shapes and inserts until an INSERT places
// them; a later block of the same name replaces it.
void ParserDxf::ReadBlock()
{
  SkipGroup();
  fEntity.Reset(false);
  ReadEntityGroups(fEntity);
  DxfBlock& block = fBlocks[fEntity.name];
  block = DxfBlock();
  block.base = fEntity.Point(0);
  fBlock = &block;
  while (!IsGroup(DXF_CODE_ENTITY, DXF_ENDBLK) && !IsGroup(DXF_CODE_ENTITY, DXF_ENDSEC)
         && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    DxfParseStep step(*this);
    ReadEntity();
  }
  fBlock = nullptr;
  if (IsGroup(DXF_CODE_ENTITY, DXF_ENDBLK)) {
    SkipGroup();
    ReadGroups([](long) { return false; });
  }
}

void ParserDxf::Emit()
{
  if (fBlock) {
    fBlock->shapes.push_back(fShape);
    fBlock->points += fShape.points.size();
  } else {
    Place(fShape, kWorld);
  }
}

void ParserDxf::AddInsert(DxfInsert&& insert)
{
  if (fBlock)
    fBlock->inserts.push_back(std::move(insert));
  else
    PlaceInsert(insert, kWorld, 0);
}

// Inside the block, layer 0 stands for the insert's layer and BYBLOCK for
// its colour.
void ParserDxf::PlaceInsert(const DxfInsert& insert, const DxfPlacement& outer, int depth)
{
  if (!Spend(1.0))
    return;
  auto found = fBlocks.find(insert.block);
  if (found == fBlocks.end()) {
    Trace() << "insert of the undefined block '" << insert.block.c_str() << "' dropped"
            << QEVbufferEol;
    return;
  }
  DxfBlock& block = found->second;
  if (block.placing || depth >= kMaxDepth) {
    Trace() << "block '" << insert.block.c_str()
            << (block.placing ? "' inserts itself" : "' nested too deep") << ": insert dropped"
            << QEVbufferEol;
    return;
  }
  DxfPlacement at;
  at.inBlock = true;
  at.layer = outer.inBlock && insert.layer == fBlockLayer ? outer.layer : insert.layer;
  at.color = Resolve(insert.color, at.layer, outer);
  DxfTransform cell = DxfTransform::Scaling(insert.scale[0], insert.scale[1], insert.scale[2])
                      * DxfTransform::Translation(-block.base.x, -block.base.y, -block.base.z);
  block.placing = true;
  for (long row = 0; row < insert.rows; row++) {
    for (long column = 0; column < insert.columns; column++) {
      if (!Spend(double(block.points) + (row + column > 0))) {
        block.placing = false;
        return;
      }
      at.transform = outer.transform * insert.place
                     * DxfTransform::Translation(double(column) * insert.columnSpacing,
                                                 double(row) * insert.rowSpacing, 0)
                     * cell;
      for (const DxfShape& shape : block.shapes)
        Place(shape, at);
      for (const DxfInsert& inner : block.inserts)
        PlaceInsert(inner, at, depth + 1);
    }
  }
  block.placing = false;
}

// Rows, columns and nesting multiply: what inserts place is bounded, so a
// few groups cannot ask for more than memory holds.
bool ParserDxf::Spend(double cost)
{
  if (fInsertBudget < 0)
    return false;
  fInsertBudget -= cost;
  if (fInsertBudget >= 0) {
    // About a vertex and a face for each point placed, against the load's
    // memory limit too (a thumbnail's is small).
    ChargeGeometry(uint64(cost), uint64(cost));
    return true;
  }
  Trace() << "inserts place more than " << long(fInsertLimit) << " points: the rest dropped"
          << QEVbufferEol;
  return false;
}
