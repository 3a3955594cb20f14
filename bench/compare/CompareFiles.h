#pragma once

#include <cstddef>
#include <map>
#include <string>

// The same height field written in each of the ten formats, for loads timed
// against assimp. A file is made of tiles: grids of 100 x 100 vertices whose
// corners are shared by their quads' two triangles (19,602 triangles each).
namespace comparefiles {

inline constexpr size_t kTileSide = 100;
inline constexpr size_t kTileTriangles = 2 * (kTileSide - 1) * (kTileSide - 1);

struct Format {
  const char* name;  // our reader's name: "nff" for nff-reader
  const char* file;  // the main file's name
  bool assimpReads;  // whether assimp has an importer for it
};

// The ten formats in the order they are measured.
extern const Format kFormats[10];

// The files of one format, by name (Format::file is the one to open), made
// of `tiles` tiles.
std::map<std::string, std::string> Make(const std::string& format, size_t tiles);

}  // namespace comparefiles
