// The memory budget of one load.
#include "lib/sorvane/SorvaneParser.h"

#include "qev/QEVerrors.h"
#include "qev/QEVexception.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Faces live in their list's block (a polygon of more than four corners
// also keeps a small index list, left out here).
uint64 object_bytes(const pObject& o)
{
  uint64 bytes = sizeof(pObject) + uint64(o.faces.Capacity()) * sizeof(pFace);
  bytes +=
      uint64(o.dots.Capacity()) * sizeof(int32) + uint64(o.lines.Capacity()) * sizeof(pSegment);
  bytes += uint64(o.texPoints.Capacity()) * sizeof(pTexPoint)
           + uint64(o.linePoints.Capacity()) * sizeof(pPoint3);
  if (o.vertices)
    bytes += uint64(o.vertices->Capacity()) * sizeof(pPoint3);
  if (o.normals)
    bytes += uint64(o.normals->Capacity()) * sizeof(pVector3);
  return bytes;
}

// Sums the scene and its objects only; lights and materials are left out of the figure.
uint64 scene_bytes(const pScene& scene)
{
  uint64 bytes = sizeof(pScene);
  for (int32 i = 0; i < scene.objects.CountItems(); i++)
    bytes += object_bytes(*scene.objects[i]);
  return bytes;
}

// A host's default limit; 0 when it set none.
std::atomic<uint64> gDefaultLimit{0};

}  // namespace

uint64 SorvaneParser::LoadLimit()
{
  static const uint64 fromEnvironment = [] {
    const char* value = std::getenv("VELURN_LOAD_LIMIT_MB");
    char* end = nullptr;
    unsigned long long megabytes = value ? std::strtoull(value, &end, 10) : 0;
    if (value != nullptr && end != value && *end == '\0' && megabytes > 0)
      return uint64(megabytes) << 20;
    return uint64(0);
  }();
  if (fromEnvironment != 0)
    return fromEnvironment;
  if (uint64 host = gDefaultLimit.load())
    return host;
  static const uint64 quarter = [] {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
      return uint64(1) << 30;
    return uint64(pages) * uint64(pageSize) / 4;
  }();
  return quarter;
}

void SorvaneParser::SetDefaultLoadLimit(uint64 bytes)
{
  gDefaultLimit.store(bytes);
}

namespace {

[[noreturn]] void refuse(uint64 limit)
{
  char text[160];
  std::snprintf(text, sizeof(text),
                "the scene takes more than the load limit of %llu MB (VELURN_LOAD_LIMIT_MB)",
                static_cast<unsigned long long>(limit >> 20));
  throw QEVparserException(QEV_ERR_NO_MEMORY, text);
}

}  // namespace

void SorvaneParser::ChargeScene(uint64 position)
{
  if (scene == nullptr || position < fNextMeasure)
    return;
  fNextMeasure = position + std::max<uint64>(4096, position / 16);
  uint64 limit = LoadLimit();
  // Faces joined on threads: the batch under way is waited for, and the
  // faces still queued count as if each corner made a vertex.
  WaitForJoin();
  fMeasured = scene_bytes(*scene) + QueuedBytes();
  fCharged = 0;
  if (fMeasured > limit)
    refuse(limit);
}

void SorvaneParser::ChargeGeometry(uint64 vertices, uint64 faces)
{
  if (scene == nullptr)
    return;
  // Normals come with the vertices in the preprocessing.
  uint64 bytes = vertices * (sizeof(pPoint3) + sizeof(pVector3)) + faces * sizeof(pFace);
  uint64 limit = LoadLimit();
  // Some readers build into the scene at once, others (DXF inserts) only at
  // the end: all that was charged counts, and so does the scene as measured
  // with what was charged since.
  fChargedTotal += bytes;
  fCharged += bytes;
  if (fChargedTotal > limit)
    refuse(limit);
  if (fMeasured + fCharged <= limit)
    return;
  WaitForJoin();
  fMeasured = scene_bytes(*scene) + QueuedBytes();
  fCharged = bytes;
  if (fMeasured + bytes > limit)
    refuse(limit);
}

uint64 SorvaneParser::QueuedBytes() const
{
  if (fJoinThreads <= 1)
    return 0;
  // Corners make vertices as those joined so far did.
  uint64 corners = fQueuedCorners.size();
  uint64 vertices = fJoinedCorners > 0 ? corners * fJoinedVertices / fJoinedCorners : corners;
  return vertices * (sizeof(pPoint3) + sizeof(pVector3)) + uint64(fQueued.size()) * sizeof(pFace);
}

void SorvaneParser::ChargeJoinedScene()
{
  if (scene == nullptr || fJoinThreads <= 1)
    return;
  JoinFaces();
  uint64 limit = LoadLimit();
  fMeasured = scene_bytes(*scene);
  fCharged = 0;
  if (fMeasured > limit)
    refuse(limit);
}
