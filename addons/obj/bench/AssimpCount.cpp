// obj-assimp-count <files>: the faces assimp reads from each file as stored
// (no post-processing, so polygons stay whole), one line a file:
//   <faces> <file>       or   fail <file>: <assimp's reason>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
  for (int i = 1; i < argc; i++) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[i], 0);
    if (scene == nullptr) {
      std::printf("fail %s: %s\n", argv[i], importer.GetErrorString());
      continue;
    }
    unsigned long faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; m++)
      for (unsigned f = 0; f < scene->mMeshes[m]->mNumFaces; f++)
        faces += scene->mMeshes[m]->mFaces[f].mNumIndices >= 3;
    std::printf("%lu %s\n", faces, argv[i]);
  }
  return 0;
}
