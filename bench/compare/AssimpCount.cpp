// assimp-count [--triangulate] <file>...: what assimp reads of each file, the
// peer count the readers' real-file references are held to. One line a file:
//   <file> <meshes> <vertices> <polygons> <points> <lines> <placed>
// polygons, points and lines as stored (no post-processing unless
// --triangulate), placed: the polygons again, each mesh counted as often as
// the nodes place it; or "<file> fails: <assimp's reason>".

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <cstdio>
#include <cstring>

namespace {

unsigned long polygons_of(const aiMesh* mesh)
{
  unsigned long polygons = 0;
  for (unsigned f = 0; f < mesh->mNumFaces; f++)
    polygons += mesh->mFaces[f].mNumIndices >= 3;
  return polygons;
}

unsigned long placed(const aiScene* scene, const aiNode* node)
{
  unsigned long count = 0;
  for (unsigned m = 0; m < node->mNumMeshes; m++)
    count += polygons_of(scene->mMeshes[node->mMeshes[m]]);
  for (unsigned c = 0; c < node->mNumChildren; c++)
    count += placed(scene, node->mChildren[c]);
  return count;
}

}  // namespace

int main(int argc, char** argv)
{
  int first = 1;
  unsigned flags = 0;
  if (argc > 1 && std::strcmp(argv[1], "--triangulate") == 0) {
    flags = aiProcess_Triangulate;
    first = 2;
  }
  for (int i = first; i < argc; i++) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[i], flags);
    if (scene == nullptr) {
      std::printf("%s fails: %s\n", argv[i], importer.GetErrorString());
      continue;
    }
    unsigned long vertices = 0, polygons = 0, points = 0, lines = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; m++) {
      const aiMesh* mesh = scene->mMeshes[m];
      vertices += mesh->mNumVertices;
      for (unsigned f = 0; f < mesh->mNumFaces; f++) {
        unsigned n = mesh->mFaces[f].mNumIndices;
        points += n == 1;
        lines += n == 2;
        polygons += n >= 3;
      }
    }
    std::printf("%s %u %lu %lu %lu %lu %lu\n", argv[i], scene->mNumMeshes, vertices, polygons,
                points, lines, scene->mRootNode != nullptr ? placed(scene, scene->mRootNode) : 0);
  }
  return 0;
}
