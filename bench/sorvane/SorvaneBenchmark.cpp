/*
 * Times the costly steps of building a scene: asking for vertices that are all new or mostly
 * known, appending to a point array, and preprocessing a finished grid. The first three build
 * their data afresh inside the timed loop, so set-up and growth count towards the result.
 * Preprocess builds its scene once, ahead of the loop, and reports triangles as items.
 */
#include "lib/sorvane/Sorvane.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Makes the inherited members public, so that a benchmark can set the scene and ask for vertices
// without parsing a file.
class BenchParser : public SorvaneParser {
public:
  using SorvaneParser::NewObject;
  using SorvaneParser::NewVertex;
  using SorvaneParser::scene;
};

pScene* NewScene()
{
  return new pScene("bench", 2, 2, 16, 16, 16, 16);
}

// A width x height grid of vertices with two triangles per cell, in one object.
pScene* GridScene(int width, int height)
{
  pScene* s = NewScene();
  pMaterial* m = new pMaterial("m");
  s->materials.AddItem(m);
  // Widened to long before multiplying. The totals go to the object's constructor and must match
  // what the loops below add.
  long cells = long(width - 1) * (height - 1);
  pObject* o = new pObject("grid", long(width) * height, 0, 2 * cells, 0);
  // Row by row, so that vertex (x, y) gets index y * width + x, which the faces below count on.
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      o->vertices->AddItem(pPoint3(float(x), float(y), float((x * y) % 7)));
  for (int y = 0; y + 1 < height; y++)
    for (int x = 0; x + 1 < width; x++) {
      long a = long(y) * width + x;
      // With a width of 3 the first cell gives 0, 1, 3 and 1, 4, 3: both share the edge from 1 to
      // 3 and have the same winding.
      o->faces.AddItem(new pFace(m, a, a + 1, a + width));
      o->faces.AddItem(new pFace(m, a + 1, a + width + 1, a + width));
    }
  s->objects.AddItem(o);
  return s;
}

void NewVertexDistinct(benchmark::State& state)
{
  const int count = int(state.range(0));
  for (auto _ : state) {
    BenchParser parser;
    parser.scene = NewScene();
    pObject* o = parser.NewObject("o", 16, 16, 0, 16);
    // No point repeats: i = 234567 becomes (567, 234), and whole numbers this small are exact in a
    // float.
    for (int i = 0; i < count; i++)
      benchmark::DoNotOptimize(
          parser.NewVertex(o, pPoint3(float(i % 1000), float(i / 1000), 0.5f)));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(NewVertexDistinct)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Triangle soup of a grid: every vertex is asked for about six times.
void NewVertexShared(benchmark::State& state)
{
  // A side of 409 makes 408 * 408 * 6 = 998,784 requests for 167,281 different points, close to
  // the million requests of NewVertexDistinct and so comparable with it.
  const int side = int(state.range(0));
  for (auto _ : state) {
    BenchParser parser;
    parser.scene = NewScene();
    pObject* o = parser.NewObject("o", 16, 16, 0, 16);
    for (int y = 0; y + 1 < side; y++)
      for (int x = 0; x + 1 < side; x++) {
        // Neighbouring cells compute a shared corner from the same integers, so its coordinates
        // are exactly equal.
        pPoint3 a(float(x), float(y), 0), b(float(x + 1), float(y), 0);
        pPoint3 c(float(x), float(y + 1), 0), d(float(x + 1), float(y + 1), 0);
        for (const pPoint3& p : {a, b, c, b, d, c})
          benchmark::DoNotOptimize(parser.NewVertex(o, p));
      }
  }
  state.SetItemsProcessed(state.iterations() * 6 * (side - 1) * (side - 1));
}
BENCHMARK(NewVertexShared)->Arg(409)->Unit(benchmark::kMillisecond);

void AddItemSmallStep(benchmark::State& state)
{
  const int count = int(state.range(0));
  for (auto _ : state) {
    // A new array per iteration, so each one pays for the growth from the start.
    pPointsArray points(2, 3);
    for (int i = 0; i < count; i++)
      points.AddItem(pPoint3(float(i), 0, 0));
    benchmark::DoNotOptimize(points.Items());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AddItemSmallStep)->Arg(1000000)->Unit(benchmark::kMillisecond);

void Preprocess(benchmark::State& state)
{
  // Built once and kept for all iterations, so from the second one on Preprocess works on a scene
  // it has already been through.
  std::unique_ptr<pScene> s(GridScene(int(state.range(0)), int(state.range(1))));
  pSphere unit(pPoint3(0, 0, 0), 1);
  for (auto _ : state)
    s->Preprocess(&unit, nullptr, 0, 1);
  state.counters["triangles"] = double(s->objects[0]->CountFaces());
  state.SetItemsProcessed(state.iterations() * s->objects[0]->CountFaces());
}
// 1001 x 501 vertices: 1,000,000 triangles.
BENCHMARK(Preprocess)->Args({1001, 501})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
