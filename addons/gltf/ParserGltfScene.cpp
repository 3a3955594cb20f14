#include "addons/gltf/ParserGltf.h"

#include <algorithm>
#include <cmath>

namespace {

std::string NodeName(uint32 i)
{
  return "nodes[" + std::to_string(i) + "]";
}

pVector3 Unit(const double d[3])
{
  double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(length > 0) || !std::isfinite(length))
    return pVector3(0, 0, 1);
  return pVector3(float(d[0] / length), float(d[1] / length), float(d[2] / length));
}

}  // namespace

// The node graph must be a set of trees: a node is the child of at most
// one node.
void ParserGltf::FindParents(Model& model)
{
  const gltf::Document& doc = model.doc;
  model.parents.assign(doc.nodes.size(), -1);
  for (uint32 n = 0; n < doc.nodes.size(); n++) {
    for (uint32 child : doc.nodes[n].children) {
      int64 parent = model.parents[child];
      if (parent >= 0 || child == n)
        gltf::Fail(doc.nodes[n].at.offset,
                   NodeName(n) + ".children: " + NodeName(child)
                       + (child == n ? " is its own child"
                                     : " is already a child of " + NodeName(uint32(parent)))
                       + ": the nodes must form trees");
      model.parents[child] = n;
    }
  }
}

// Every node's transform in the scene, from the roots of the trees down
// (joints of skins may lie outside the scene shown). Nodes that only a
// cycle reaches keep none.
void ParserGltf::PlaceNodes(Model& model)
{
  const gltf::Document& doc = model.doc;
  model.worlds.assign(doc.nodes.size(), gltf::Matrix());
  std::vector<std::pair<uint32, uint32>> level;  // node, depth
  for (uint32 n = 0; n < doc.nodes.size(); n++)
    if (model.parents[n] < 0) {
      model.worlds[n] = gltf::Matrix{doc.nodes[n].matrix};
      level.push_back({n, 1});
    }
  while (!level.empty()) {
    auto [n, depth] = level.back();
    level.pop_back();
    const gltf::Node& node = doc.nodes[n];
    if (depth > gltf::kMaxNodeDepth)
      gltf::Fail(node.at.offset, NodeName(n) + ": expected nodes nested at most "
                                     + std::to_string(gltf::kMaxNodeDepth) + " deep, found deeper");
    for (uint32 child : node.children) {
      model.worlds[child] = model.worlds[n] * gltf::Matrix{doc.nodes[child].matrix};
      level.push_back({child, depth + 1});
    }
  }
}

// The scene's roots: those of the default scene (or the first), or, in a
// file without scenes, every node that is no other's child. A root is the
// child of no node.
std::vector<uint32> ParserGltf::Roots(const Model& model, int64 scene)
{
  const gltf::Document& doc = model.doc;
  const std::vector<int64>& parent = model.parents;
  std::vector<uint32> roots;
  if (scene < 0) {
    for (uint32 n = 0; n < doc.nodes.size(); n++)
      if (parent[n] < 0)
        roots.push_back(n);
    return roots;
  }
  std::vector<bool> listed(doc.nodes.size(), false);
  for (uint32 root : doc.scenes[size_t(scene)].nodes) {
    std::string where = "scenes[" + std::to_string(scene) + "].nodes: " + NodeName(root);
    if (listed[root])
      gltf::Fail(doc.sceneOffset, where + " is listed twice");
    listed[root] = true;
    if (parent[root] >= 0) {
      // Up the parents: back at the root is a cycle.
      int64 up = parent[root];
      for (size_t steps = 0; up >= 0 && up != root && steps < parent.size(); steps++)
        up = parent[size_t(up)];
      if (up == root)
        gltf::Fail(doc.nodes[root].at.offset,
                   NodeName(root) + ": its children lead back to it: the nodes form a cycle");
      gltf::Fail(doc.sceneOffset,
                 where + " is no root: it is a child of " + NodeName(uint32(parent[root])));
    }
    roots.push_back(root);
  }
  return roots;
}

void ParserGltf::BuildScene(Model& model)
{
  const gltf::Document& doc = model.doc;
  int64 scene = doc.scene >= 0 ? doc.scene : (doc.scenes.empty() ? -1 : 0);
  FindParents(model);
  std::vector<uint32> roots = Roots(model, scene);
  PlaceNodes(model);
  std::vector<uint32> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    uint32 n = stack.back();
    stack.pop_back();
    const gltf::Node& node = doc.nodes[n];
    const gltf::Matrix& world = model.worlds[n];
    if (node.mesh >= 0)
      AddMesh(model, n, world);
    if (node.camera >= 0 && !fHasCamera) {
      fHasCamera = true;
      fCamera = world;
    }
    if (node.light >= 0)
      AddLight(doc.lights[size_t(node.light)], world);
    stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
  }
  if (fHasCamera)
    SetCamera(fCamera);
}

// glTF lights shine along their node's -Z; a spot's cone narrows as its
// outer angle does, its light falling to a tenth at that angle. Intensities
// are physical units: the colour is taken at full strength from 1 up.
void ParserGltf::AddLight(const gltf::Light& light, const gltf::Matrix& world)
{
  const double origin[3] = {0, 0, 0}, back[3] = {0, 0, 1}, ahead[3] = {0, 0, -1};
  double p[3], toward[3], along[3];
  world.Point(origin, p);
  world.Direction(back, toward);
  world.Direction(ahead, along);
  pPoint3 position{float(p[0]), float(p[1]), float(p[2])};
  std::string name =
      light.name.empty() ? "light " + std::to_string(scene->lights.CountItems() + 1) : light.name;
  pLight* l = nullptr;
  switch (light.type) {
    case gltf::LightType::kDirectional:
      l = NewDirectionalLight(name.c_str(), Unit(toward));
      break;
    case gltf::LightType::kPoint:
      l = NewPositionalLight(name.c_str(), position);
      break;
    case gltf::LightType::kSpot: {
      double outer = std::clamp(light.outerCone, 0.0, M_PI / 2);
      double c = std::cos(outer);
      double exponent = c > 0 && c < 1 ? std::log(0.1) / std::log(c) : 0;
      l = NewSpotlight(name.c_str(), position, Unit(along), float(std::min(exponent, 128.0)),
                       float(outer * 180 / M_PI));
      break;
    }
  }
  double strength = std::clamp(light.intensity, 0.0, 1.0);
  pSpectra colour(float(std::clamp(light.color[0], 0.0, 1.0) * strength),
                  float(std::clamp(light.color[1], 0.0, 1.0) * strength),
                  float(std::clamp(light.color[2], 0.0, 1.0) * strength));
  l->diffuse = colour;
  l->specular = colour;
  if (strength <= 0)
    l->SetOff();
}

// The camera looks along its node's -Z with +Y up. The scene's view keeps
// its eye and frame point-mirrored (its default eye stands at -Z and draws
// the +Z side), so the camera goes in mirrored; it looks at the point of its
// line of sight nearest the model's centre.
void ParserGltf::SetCamera(const gltf::Matrix& world)
{
  const double origin[3] = {0, 0, 0}, ahead[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  double e[3], f[3], u[3];
  world.Point(origin, e);
  world.Direction(ahead, f);
  world.Direction(up, u);
  pVector3 forward = Unit(f);
  pVector3 upward = Unit(u);
  pPoint3 eye{float(e[0]), float(e[1]), float(e[2])};
  pBox box;
  bool any = false;
  for (int32 i = 0; i < scene->objects.CountItems(); i++) {
    const pObject* o = scene->objects[i];
    for (int32 v = 0; v < o->CountVertices(); v++) {
      const pPoint3& p = (*o->vertices)[v];
      if (!any)
        box = pBox(p, p);
      box |= p;
      any = true;
    }
  }
  pPoint3 centre = any ? box.Center() : pPoint3(0, 0, 0);
  float distance = pVector3(eye, centre) * forward;
  if (!(distance > 0))
    distance = 1;
  pViewSys& view = scene->view;
  view.distance = distance;
  view.from.Set(-eye.x, -eye.y, -eye.z);
  pPoint3 target = eye + forward * distance;
  view.to.Set(-target.x, -target.y, -target.z);
  view.n = pVector3(-forward.x, -forward.y, -forward.z);
  // The up vector square to the line of sight.
  pVector3 v = upward - view.n * (upward * view.n);
  if (v.Length2() == 0)
    v = pVector3(0, 1, 0);
  v.Norm();
  view.v = v;
  view.u = v ^ view.n;
  Trace() << "camera at " << eye.x << " " << eye.y << " " << eye.z << " looking along " << forward.x
          << " " << forward.y << " " << forward.z << QEVbufferEol;
}
