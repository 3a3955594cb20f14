// compare-assimp <file>: loads one file with assimp, generating what our
// Preprocess and shared vertices give: smooth normals, identical vertices
// joined and bounding boxes.

#include "bench/compare/LoadReport.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <file>\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFile(argv[1], aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices
                                     | aiProcess_GenBoundingBoxes);
  if (scene == nullptr) {
    std::fprintf(stderr, "%s: %s\n", argv[1], importer.GetErrorString());
    return 1;
  }
  size_t vertices = 0, faces = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; i++) {
    vertices += scene->mMeshes[i]->mNumVertices;
    faces += scene->mMeshes[i]->mNumFaces;
  }
  PrintLoadReport("assimp", start, vertices, faces, "assimp");
  return 0;
}
