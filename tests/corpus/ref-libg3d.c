/* ref-libg3d <file>...: "faces <n> <file>" per file as libg3d reads it
   (faces of every object and sub-object), or "fail <file>". A reference for
   the corpus test, built by run-corpus. */
#include <g3d/g3d.h>
#include <g3d/model.h>
#include <stdio.h>

static unsigned long count_faces(GSList* objects)
{
  unsigned long faces = 0;
  for (GSList* o = objects; o; o = o->next) {
    G3DObject* object = o->data;
    faces += g_slist_length(object->faces);
    faces += count_faces(object->objects);
  }
  return faces;
}

int main(int argc, char** argv)
{
  G3DContext* context = g3d_context_new();
  for (int i = 1; i < argc; i++) {
    G3DModel* model = g3d_model_load_full(context, argv[i], G3D_MODEL_NOCHECK);
    if (!model) {
      printf("fail %s\n", argv[i]);
      continue;
    }
    printf("faces %lu %s\n", count_faces(model->objects), argv[i]);
    g3d_model_free(model);
  }
  g3d_context_free(context);
  return 0;
}
