// goff-assimp-count <files...>: what assimp reads in each file, polygons as
// stored (no post-processing): "<file> <faces> <of one vertex> <of two>", or
// "<file> fails: <assimp's reason>". The peer count for the real files.

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
  for (int i = 1; i < argc; i++) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[i], 0);
    if (scene == nullptr) {
      std::printf("%s fails: %s\n", argv[i], importer.GetErrorString());
      continue;
    }
    unsigned long faces = 0, points = 0, lines = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; m++) {
      const aiMesh* mesh = scene->mMeshes[m];
      for (unsigned f = 0; f < mesh->mNumFaces; f++) {
        unsigned n = mesh->mFaces[f].mNumIndices;
        points += n == 1;
        lines += n == 2;
        faces += n >= 3;
      }
    }
    std::printf("%s %lu %lu %lu\n", argv[i], faces + points + lines, points, lines);
  }
  return 0;
}
