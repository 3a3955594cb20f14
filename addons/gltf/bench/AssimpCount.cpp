// gltf-assimp-count <files>: the triangles assimp reads from each file after
// its triangulation (lines and points left out), one line a file:
//   <triangles> <file>       or   fail <file>: <assimp's reason>

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
  for (int i = 1; i < argc; i++) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[i], aiProcess_Triangulate);
    if (scene == nullptr) {
      std::printf("fail %s: %s\n", argv[i], importer.GetErrorString());
      continue;
    }
    // Meshes are counted as often as nodes place them.
    unsigned long triangles = 0;
    struct Walk {
      const aiScene* scene;
      unsigned long* count;
      void operator()(const aiNode* node) const
      {
        for (unsigned m = 0; m < node->mNumMeshes; m++) {
          const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
          for (unsigned f = 0; f < mesh->mNumFaces; f++)
            *count += mesh->mFaces[f].mNumIndices == 3;
        }
        for (unsigned c = 0; c < node->mNumChildren; c++)
          (*this)(node->mChildren[c]);
      }
    };
    if (scene->mRootNode)
      Walk{scene, &triangles}(scene->mRootNode);
    std::printf("%lu %s\n", triangles, argv[i]);
  }
  return 0;
}
