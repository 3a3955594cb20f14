// stl-assimp-faces <files...>: for each file, the faces assimp reads in it
// as stored (no post-processing), or why it fails: "<faces> <file>" or
// "fail <file>: <reason>".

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
      faces += scene->mMeshes[m]->mNumFaces;
    std::printf("%lu %s\n", faces, argv[i]);
  }
  return 0;
}
