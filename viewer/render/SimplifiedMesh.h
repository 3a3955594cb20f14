#pragma once

#include "platform/support/SupportDefs.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

class pMaterial;
class pScene;

// A lighter copy of a world's faces, drawn while the view moves: per object,
// triangles over the object's own vertices, in runs of one material each.
// Each material's faces are simplified apart from the others with their
// borders kept, so that material boundaries and open edges stay where they
// are.
struct SimplifiedMesh {
  struct Run {
    const pMaterial* material;
    // Indices, three a triangle.
    int32 count;
  };
  struct Object {
    // What the object was when it was read: a copy that no longer matches
    // is not drawn.
    int32 vertexCount = 0;
    int32 faceCount = 0;
    std::vector<uint32> indices;
    std::vector<Run> runs;
  };

  // By object position; objects without faces have no runs.
  std::vector<Object> objects;
  int64 sourceTriangles = 0;
  int64 triangles = 0;

  // The memory the copy holds.
  size_t Bytes() const;
  // Whether it was made from the scene as it is now (same objects, sizes).
  // With the scene locked.
  bool Matches(const pScene& scene) const;
};

struct SimplifySettings {
  // What the copy aims at; material borders and open edges may keep more.
  int64 targetTriangles = 200000;
  // The copy is given up when, drawn, it would hold more than this (see
  // UploadedBytes).
  size_t byteCap = size_t(96) << 20;
  // The copy is given up unless it has at most this share of the faces.
  double mostShare = 0.5;
  // The largest deviation allowed, as a share of the world's size.
  float error = 0.005f;
  // Triangles simplified at once: pieces of one material's faces, cut in
  // space, simplified in parallel with the edges between them kept; then
  // the pieces of each material once more together. The working memory
  // follows the piece.
  int32 pieceTriangles = 131072;
  int32 threads = 2;
};

// What a copy's indices and the points they use take once uploaded: the
// indices twice (in their buffer and kept for the cones of normals), the
// points with their normals and texture coordinates, and about two bytes a
// triangle of chunk records.
inline size_t UploadedBytes(size_t indices, size_t points)
{
  return indices * (2 * sizeof(uint32) + 1) + points * 8 * sizeof(float);
}

enum class SimplifyResult { kDone, kCancelled, kChanged, kTooLarge };

// Reads the scene under its lock in slices (never for long at once) and
// simplifies what it read without it. Stops at the next slice or piece once
// `cancel` is set; kChanged when the scene changed between two slices. Each
// slice holds `reading`, when given, and looks at `cancel` under it: once
// one has set `cancel` holding `reading`, the scene is read no more.
SimplifyResult SimplifyScene(pScene* scene, const SimplifySettings& settings,
                             const std::atomic<bool>& cancel, SimplifiedMesh* out,
                             std::mutex* reading = nullptr);
