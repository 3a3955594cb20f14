// What a texture costs before it reaches GL: decoding (PNG, JPEG), the
// scaling to the largest texture and the mipmaps; and what the readers'
// splitting of vertices at texture seams costs on a large mesh.
#include "addons/contract/TexturedCorners.h"
#include "lib/sorvane/pFace.h"
#include "lib/sorvane/pObject.h"
#include "viewer/render/TextureImage.h"
#include "viewer/render/tests/TextureFixtures.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

using namespace texturetest;

namespace {

// Smooth colours with noise, as photographs compress: neither a flat
// image nor pure noise.
Picture Photo(int side)
{
  Picture p{side, side, {}};
  p.pixels.reserve(size_t(side) * size_t(side));
  std::mt19937 random(7);
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      int noise = int(random() % 32);
      p.pixels.push_back(Rgba{uint8_t((x * 255 / side + noise) & 255),
                              uint8_t((y * 255 / side + noise) & 255), uint8_t(noise * 4), 255});
    }
  return p;
}

const std::string& Encoded(bool jpeg, int side)
{
  static std::map<std::pair<bool, int>, std::string> files;
  auto [at, added] = files.try_emplace({jpeg, side});
  if (added)
    at->second = jpeg ? Jpeg(Photo(side), 90) : Png(Photo(side));
  return at->second;
}

void Decode(benchmark::State& state, bool jpeg)
{
  int side = int(state.range(0));
  const std::string& bytes = Encoded(jpeg, side);
  TextureLimits limits;
  limits.maxTextureSize = int32(state.range(1));
  int64 peak = 0;
  for (auto _ : state) {
    TextureDecode decoded =
        DecodeTexture(reinterpret_cast<const uint8*>(bytes.data()), bytes.size(), limits);
    if (!decoded.image)
      state.SkipWithError(decoded.error.c_str());
    peak = decoded.decoderPeak;
    benchmark::DoNotOptimize(decoded.image);
  }
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
  state.counters["decoder_peak_MB"] = double(peak) / 1e6;
  state.counters["Mpixel/s"] = benchmark::Counter(double(side) * side / 1e6 * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_DecodePng(benchmark::State& state)
{
  Decode(state, false);
}
void BM_DecodeJpeg(benchmark::State& state)
{
  Decode(state, true);
}
// {side, largest texture}
BENCHMARK(BM_DecodePng)
    ->Args({1024, 4096})
    ->Args({4096, 4096})
    ->Args({4096, 2048})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Args({1024, 4096})->Args({4096, 4096})->Unit(benchmark::kMillisecond);

// Mipmaps alone: the chain of a 2048 x 2048 level.
void BM_Mipmaps(benchmark::State& state)
{
  TextureLevel level{2048, 2048, std::vector<uint8>(size_t(2048) * 2048 * 4, 200)};
  for (auto _ : state) {
    TextureLevel last = ScaleTexture(level, 1024, 1024);
    while (last.width > 1)
      last = ScaleTexture(last, last.width / 2, last.height / 2);
    benchmark::DoNotOptimize(last.pixels.data());
  }
}
BENCHMARK(BM_Mipmaps)->Unit(benchmark::kMillisecond);

// A grid of n x n quads as triangles, each quad's corners with their own
// coordinates along every k-th column (a seam), shared elsewhere.
void BM_SplitSeams(benchmark::State& state)
{
  int32 n = int32(state.range(0));
  int32 seamEvery = int32(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    pObject grid("grid", long(n + 1) * (n + 1), 0, long(n) * n * 2, 0);
    for (int32 y = 0; y <= n; y++)
      for (int32 x = 0; x <= n; x++)
        grid.vertices->AddItem(pPoint3(float(x), float(y), 0));
    for (int32 y = 0; y < n; y++)
      for (int32 x = 0; x < n; x++) {
        int32 a = y * (n + 1) + x;
        grid.faces.AddItem(pFace(nullptr, a, a + 1, a + n + 2));
        grid.faces.AddItem(pFace(nullptr, a, a + n + 2, a + n + 1));
      }
    TexturedCorners corners(grid);
    for (int32 f = 0; f < grid.faces.CountItems(); f++) {
      const pFace& face = *grid.faces[f];
      int32 quad = f / 2;
      bool seam = (quad % n) % seamEvery == 0;
      for (int32 k = 0; k < 3; k++) {
        int32 v = face[k];
        float s = float(v % (n + 1)) / float(n), t = float(v / (n + 1)) / float(n);
        corners.Set(f, k, seam ? s + 0.5f : s, t);
      }
    }
    state.ResumeTiming();
    int32 added = corners.Apply(grid);
    benchmark::DoNotOptimize(added);
    state.counters["vertices_added"] = double(added);
  }
  state.counters["corners"] = double(n) * n * 6;
}
// {quads a side, a seam every k columns}
BENCHMARK(BM_SplitSeams)
    ->Args({500, 1000})
    ->Args({500, 10})
    ->Args({1000, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace
