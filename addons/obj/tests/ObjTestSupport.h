#pragma once

#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace objtest {

inline const readertest::Reader& Obj()
{
  static const readertest::Reader reader("obj");
  return reader;
}

// A model "model.obj" and the files beside it, read with the trace kept.
struct Read {
  readertest::Traced run;
  std::unique_ptr<pScene>& scene = run.result.scene;

  explicit Read(const std::string& obj, const std::map<std::string, std::string>& siblings = {})
  {
    readertest::TempDir dir;
    for (const auto& [name, bytes] : siblings)
      dir.Write(name, bytes);
    run = Obj().RunTraced(dir.Write("model.obj", obj));
    EXPECT_TRUE(run.result.Ok()) << run.result.errors;
  }
  // The reader's own lines, before the scene trace.
  std::string Lines() const { return readertest::ReaderLines(run.trace); }
  pObject& Object(int32 i) const { return *scene->objects[i]; }
};

inline std::vector<std::vector<int32>> Faces(const pObject& object)
{
  std::vector<std::vector<int32>> faces;
  for (int32 f = 0; f < object.CountFaces(); f++)
    faces.push_back(readertest::Corners(*object.faces[f]));
  return faces;
}

}  // namespace objtest
