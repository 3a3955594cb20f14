// assimp-count <file>...: what assimp reads of each file, polygons as stored
// (no post-processing): "<file> <meshes> <vertices> <faces> <points>", or
// "<file> fails: <reason>". The peer the reader's face counts are held to.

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
    unsigned long vertices = 0, faces = 0, points = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; m++) {
      const aiMesh* mesh = scene->mMeshes[m];
      vertices += mesh->mNumVertices;
      for (unsigned f = 0; f < mesh->mNumFaces; f++) {
        if (mesh->mFaces[f].mNumIndices >= 3)
          faces++;
        else
          points++;
      }
    }
    std::printf("%s %u %lu %lu %lu\n", argv[i], scene->mNumMeshes, vertices, faces, points);
  }
  return 0;
}
