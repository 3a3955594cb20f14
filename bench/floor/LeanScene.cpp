/*
 * Turns raw vertices and faces into finished flat meshes, and reads whole files into memory.
 * LeanJoin::Add finds or appends a vertex through an open-addressing hash table, and the returned
 * index goes into the corners of a face. A LeanJoin serves a single mesh, because its slots hold
 * indices into that mesh. Finish comes last, once all vertices and faces are in: it fills the
 * normals, measures the bounds and then overwrites the coordinates with the fitted ones.
 */
#include "bench/floor/LeanScene.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace floorbench {

namespace {

size_t Hash(float x, float y, float z)
{
  // Adding 0.0f turns -0 into +0. Add compares with ==, which treats the two zeros as equal, so
  // they must also start at the same slot.
  uint64_t a = std::bit_cast<uint32_t>(x + 0.0f), b = std::bit_cast<uint32_t>(y + 0.0f),
           c = std::bit_cast<uint32_t>(z + 0.0f);
  uint64_t h = (a << 32 | b) * 0x9E3779B97F4A7C15ull ^ c * 0xC2B2AE3D27D4EB4Full;
  // The low half of the first product does not depend on x, and the callers mask off all but the
  // low bits; folding the upper half down lets x influence the slot.
  return size_t(h ^ (h >> 31));
}

}  // namespace

uint32_t LeanJoin::Add(LeanMesh& mesh, float x, float y, float z)
{
  // At most half the slots are filled, so the probe below always meets an empty one and ends. An
  // empty table grows here first, before the mask is taken; with 1024 slots the 513th distinct
  // vertex needs the next growth.
  if ((fUsed + 1) * 2 > fSlots.size())
    Grow();
  size_t mask = fSlots.size() - 1;
  for (size_t s = Hash(x, y, z) & mask;; s = (s + 1) & mask) {
    Slot& slot = fSlots[s];
    if (slot.index == 0) {
      uint32_t index = uint32_t(mesh.Vertices());
      mesh.AddVertex(x, y, z);
      slot = Slot{x, y, z, index + 1};
      fUsed++;
      return index;
    }
    if (slot.x == x && slot.y == y && slot.z == z)
      return slot.index - 1;
  }
}

void LeanJoin::Grow()
{
  // Starting at 1024 and doubling keeps the size a power of two, which the masks rely on. After
  // the swap, old holds the previous slots.
  std::vector<Slot> old(fSlots.empty() ? 1024 : fSlots.size() * 2, Slot{0, 0, 0, 0});
  old.swap(fSlots);
  size_t mask = fSlots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index == 0)
      continue;
    size_t s = Hash(slot.x, slot.y, slot.z) & mask;
    // The old entries are already distinct, so a free slot is all that is looked for.
    while (fSlots[s].index != 0)
      s = (s + 1) & mask;
    fSlots[s] = slot;
  }
}

void LeanScene::Finish()
{
  for (LeanMesh& m : meshes) {
    m.normals.assign(m.xyz.size(), 0.0f);
    const float* p = m.xyz.data();
    float* n = m.normals.data();
    const uint32_t* c = m.corners.data();
    for (uint8_t count : m.counts) {
      // The first three corners give the normal for the whole face, so a face needs at least
      // three. The cross product keeps its length, twice the area of that triangle, so larger
      // triangles weigh more in the sum at a vertex.
      const float *a = p + 3 * c[0], *b = p + 3 * c[1], *d = p + 3 * c[2];
      float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
      float vx = d[0] - a[0], vy = d[1] - a[1], vz = d[2] - a[2];
      float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      for (uint8_t k = 0; k < count; k++) {
        float* t = n + 3 * c[k];
        t[0] += nx;
        t[1] += ny;
        t[2] += nz;
      }
      c += count;
    }
    for (size_t i = 0; i < m.normals.size(); i += 3) {
      float l = std::sqrt(n[i] * n[i] + n[i + 1] * n[i + 1] + n[i + 2] * n[i + 2]);
      // A vertex without faces, or whose face normals cancel out, keeps a zero normal instead of
      // being divided by zero.
      if (l != 0) {
        n[i] /= l;
        n[i + 1] /= l;
        n[i + 2] /= l;
      }
    }
  }
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const LeanMesh& m : meshes)
    for (size_t i = 0; i < m.xyz.size(); i += 3)
      for (int k = 0; k < 3; k++) {
        lo[k] = std::min(lo[k], m.xyz[i + size_t(k)]);
        hi[k] = std::max(hi[k], m.xyz[i + size_t(k)]);
      }
  float r2 = 0;
  for (int k = 0; k < 3; k++)
    center[k] = (lo[k] + hi[k]) * 0.5f;
  for (const LeanMesh& m : meshes)
    for (size_t i = 0; i < m.xyz.size(); i += 3) {
      float x = m.xyz[i] - center[0], y = m.xyz[i + 1] - center[1], z = m.xyz[i + 2] - center[2];
      r2 = std::max(r2, x * x + y * y + z * z);
    }
  radius = std::sqrt(r2);
  // If all vertices coincide the radius is 0, and they are only moved to the origin. The normals
  // stay valid, since moving and scaling evenly does not turn a face.
  float f = radius > 0 ? 1.0f / radius : 1.0f;
  for (LeanMesh& m : meshes)
    for (size_t i = 0; i < m.xyz.size(); i += 3)
      for (int k = 0; k < 3; k++)
        m.xyz[i + size_t(k)] = (m.xyz[i + size_t(k)] - center[k]) * f;
}

size_t LeanScene::Vertices() const
{
  size_t n = 0;
  for (const LeanMesh& m : meshes)
    n += m.Vertices();
  return n;
}

size_t LeanScene::Faces() const
{
  size_t n = 0;
  for (const LeanMesh& m : meshes)
    n += m.counts.size();
  return n;
}

std::string ReadFile(const char* path)
{
  int fd = open(path, O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0)
    throw std::runtime_error(std::string("cannot open ") + path);
  std::string data(size_t(st.st_size), '\0');
  size_t done = 0;
  while (done < data.size()) {
    // A read may return less than was asked for, so the loop carries on from done; the final
    // resize drops whatever was not filled.
    ssize_t n = read(fd, data.data() + done, std::min<size_t>(data.size() - done, 1 << 20));
    if (n <= 0)
      break;
    done += size_t(n);
  }
  close(fd);
  data.resize(done);
  return data;
}

}  // namespace floorbench
