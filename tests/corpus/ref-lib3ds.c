/* ref-lib3ds <file>...: "faces <n> <file>" per file as lib3ds reads it, or
   "fail <file>". A reference for the corpus test, built by run-corpus. */
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <stdio.h>

int main(int argc, char** argv)
{
  for (int i = 1; i < argc; i++) {
    Lib3dsFile* file = lib3ds_file_load(argv[i]);
    if (!file) {
      printf("fail %s\n", argv[i]);
      continue;
    }
    unsigned long faces = 0;
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next)
      faces += mesh->faces;
    printf("faces %lu %s\n", faces, argv[i]);
    lib3ds_file_free(file);
  }
  return 0;
}
