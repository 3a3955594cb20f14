#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The least a loader must build: flat arrays per mesh, equal vertices
// joined, vertex normals, bounds, and the fit into the unit sphere. It is the
// yardstick our readers are measured against, not a reader.
namespace floorbench {

struct LeanMesh {
  std::vector<float> xyz;           // three per vertex
  std::vector<float> normals;       // three per vertex, after Finish
  std::vector<uint32_t> corners;    // the faces' vertex indices, one after the other
  std::vector<uint8_t> counts;      // corners per face
  std::vector<uint16_t> materials;  // per face

  size_t Vertices() const { return xyz.size() / 3; }
  void AddVertex(float x, float y, float z)
  {
    xyz.push_back(x);
    xyz.push_back(y);
    xyz.push_back(z);
  }
};

// Equal vertices of one mesh share an index (the lowest); each slot holds
// the coordinates, so a lookup touches one slot.
class LeanJoin {
public:
  uint32_t Add(LeanMesh& mesh, float x, float y, float z);

private:
  struct Slot {
    float x, y, z;
    uint32_t index;  // index + 1; 0 is empty
  };
  void Grow();

  std::vector<Slot> fSlots;
  size_t fUsed = 0;
};

struct LeanScene {
  std::vector<LeanMesh> meshes;
  float center[3] = {0, 0, 0};
  float radius = 0;

  // Normals, bounds and the fit into the unit sphere at the origin.
  void Finish();
  size_t Vertices() const;
  size_t Faces() const;
};

// The whole file in memory, read in large blocks.
std::string ReadFile(const char* path);

}  // namespace floorbench
