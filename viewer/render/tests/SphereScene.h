#pragma once

#include "lib/sorvane/Sorvane.h"
#include "viewer/render/tests/SphereVertices.h"

#include <memory>
#include <vector>

// A lit sphere of radius 1 in `stacks` x `slices` cells of two triangles
// each, wound so that culling counter-clockwise faces keeps the outside;
// the cells of every `band` stacks share a material, every second band
// half transparent when asked; textured when an image is given, once round
// the sphere. Preprocessed, with its default camera.
inline pScene* sphere_scene(int32 stacks, int32 slices, int32 band, bool transparent = false,
                            std::shared_ptr<const std::vector<uint8>> image = nullptr)
{
  pScene* scene = new pScene("sphere", 4, 4, 64, 64, 4, 4);
  pObject* o = new pObject("sphere", (stacks + 1) * (slices + 1), 0, 2 * stacks * slices, 0);
  add_sphere_vertices(o, stacks, slices);
  if (image) {
    for (int32 i = 0; i <= stacks; i++) {
      for (int32 j = 0; j <= slices; j++) {
        pTexPoint t;
        t.Clear();
        t.s = float(j) / float(slices);
        t.t = 1 - float(i) / float(stacks);
        o->texPoints.AddItem(t);
      }
    }
  }
  pMaterial* m = nullptr;
  for (int32 i = 0; i < stacks; i++) {
    if (i % band == 0) {
      m = new pMaterial("band");
      if (image) {
        m->SetTextureName("sphere.tga");
        m->texture.data = image;
      }
      m->diffuse.Set(float(i) / stacks, 0.5f, 1 - float(i) / stacks);
      if (transparent && (i / band) % 2 == 1)
        m->opacity = 0.5f;
      scene->materials.AddItem(m);
    }
    for (int32 j = 0; j < slices; j++) {
      int32 a = i * (slices + 1) + j;
      int32 b = a + slices + 1;
      o->faces.AddItem(new pFace(m, a, b, a + 1));
      o->faces.AddItem(new pFace(m, a + 1, b, b + 1));
    }
  }
  scene->objects.AddItem(o);
  pDirectionalLight* light = new pDirectionalLight("light", pVector3(0.3f, 0.5f, 1));
  light->SetAmbientAndDiffuse(pSpectra(0.8f, 0.8f, 0.8f));
  scene->lights.AddItem(light);
  scene->Preprocess(nullptr, nullptr, 0, 1);
  scene->SetDefaultView();
  return scene;
}
