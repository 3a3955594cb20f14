/*
 * Takes one input through reader choice, parse, index checks, framing and drawing, stopping at the
 * first stage that finds a fault. The readers, the view and the directory are set up once and
 * shared by successive runs, so Run clears old side files before it starts and takes the scene out
 * of the view before it ends. An input that no reader accepts comes back with an empty reader name
 * and no fault.
 */
#include "fuzz/SnapshotPath.h"

#include "fuzz/HostRun.h"
#include "lib/sorvane/Sorvane.h"
#include "lib/sorvane/SorvaneParser.h"
#include "platform/opengl/GLContext.h"
#include "qev/QEV.h"
#include "velurn/Readers.h"
#include "viewer/render/OpenGLView.h"
#include "viewer/render/RenderModes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fuzzhost {

namespace {

// The snapshot's load limit (viewer/main.cpp).
const uint64 kSnapshotLoadLimit = uint64(192) << 20;

bool finite(const float* values, int count)
{
  return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// The first picture must show something: bounds and a camera of finite
// numbers (vertices that are not were dropped by the readers).
std::string framing_fault(pScene& scene)
{
  // The box and the sphere are tested before the camera, so that bad bounds are reported as such
  // and not as a bad camera.
  const pBox& box = scene.box;
  const float corners[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
  const pSphere& sphere = scene.sphere;
  const float round[4] = {sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius};
  if (!finite(corners, 6) || !finite(round, 4))
    return "the scene's bounds are not finite";
  // The matrix has to be built from the current view settings before it is read.
  scene.view.BuildMatrix();
  if (!finite(scene.view.GetMatrix(), 16))
    return "the framed camera is not finite";
  return "";
}

}  // namespace

SnapshotPath::SnapshotPath(const std::string& addonDir) : fDir(MakeRunDir())
{
  std::vector<std::filesystem::path> modules;
  for (const auto& entry : std::filesystem::directory_iterator(addonDir))
    modules.push_back(entry.path());
  // A directory is listed in no particular order; sorting makes the choice between two readers
  // that accept the same file repeatable.
  std::sort(modules.begin(), modules.end());
  std::vector<std::string> withSideFiles;
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
    if (reader.fuzzFiles.size() > 1)
      withSideFiles.emplace_back(reader.addOn);
    // Part 0 is the model itself, hence the shift by one: fuzz files a, b, c put b into
    // fSideNames[0] and c into fSideNames[1]. Names from several readers gather under the same
    // part.
    for (size_t part = 1; part < reader.fuzzFiles.size(); part++) {
      if (fSideNames.size() < part)
        fSideNames.resize(part);
      fSideNames[part - 1].emplace_back(reader.fuzzFiles[part]);
    }
  }
  for (const std::filesystem::path& module : modules) {
    std::string name = module.filename().string();
    bool sideFiles =
        std::find(withSideFiles.begin(), withSideFiles.end(), name) != withSideFiles.end();
    // Modules that do not open as a reader are passed over; only a folder without a single reader
    // is an error.
    if (ReaderImageUse image = ReaderImage::Open(module.c_str()))
      fReaders.push_back(Reader{name, image, sideFiles});
  }
  if (fReaders.empty())
    throw std::runtime_error("no reader in " + addonDir);
  std::string reason;
  if (!platform::GLContext::Probe(&reason))
    throw std::runtime_error("no OpenGL: " + reason);
  // Set before Run creates its first parser. The limit is 192 MiB, 201326592 bytes.
  SorvaneParser::SetDefaultLoadLimit(kSnapshotLoadLimit);
  // A BRect includes its last row and column, so this is a view of 64 by 48 pixels.
  fView = std::make_unique<OpenGLView>(BRect(0, 0, 63, 47), "fuzz view", B_FOLLOW_NONE, B_WILL_DRAW,
                                       BGL_RGB | BGL_DOUBLE | BGL_DEPTH);
}

SnapshotPath::~SnapshotPath()
{
  fView.reset();
  std::error_code ignored;
  std::filesystem::remove_all(fDir, ignored);
}

void SnapshotPath::WriteFile(const std::string& name, const uint8_t* data, size_t size) const
{
  std::string path = fDir + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
    if (file != nullptr)
      std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  std::fclose(file);
}

std::string SnapshotPath::WriteParts(const uint8_t* data, size_t size) const
{
  size_t start = 0;
  // The loop runs once more than there are side parts, since part 0 is the model. With two side
  // parts, M, NUL, G writes M to the model, G under the names of the first side part and empty
  // files under those of the second. The last part keeps any further NULs.
  for (size_t part = 0; part <= fSideNames.size(); part++) {
    size_t end = size;
    if (part < fSideNames.size() && start < size) {
      if (const void* nul = std::memchr(data + start, 0, size - start))
        end = size_t(static_cast<const uint8_t*>(nul) - data);
    }
    if (part == 0) {
      WriteFile("model", data, end);
    } else {
      for (const std::string& name : fSideNames[part - 1])
        WriteFile(name, data + start, end - start);
    }
    start = end < size ? end + 1 : size;
  }
  return fDir + "/model";
}

// Every reader's check runs, as a file manager's files meet each in turn.
const ReaderImage* SnapshotPath::Choose(const entry_ref& ref, bool sideFiles,
                                        std::string* name) const
{
  const ReaderImage* chosen = nullptr;
  for (const Reader& reader : fReaders) {
    // Readers of the other group are not asked. Accepts stands before the test of chosen on
    // purpose: the other way round, the checks of the readers after the first match would be
    // skipped.
    if (reader.sideFiles == sideFiles && reader.image->Accepts(ref) && chosen == nullptr) {
      chosen = reader.image.get();
      *name = reader.name;
    }
  }
  return chosen;
}

PathOutcome SnapshotPath::Run(const uint8_t* data, size_t size)
{
  PathOutcome outcome;
  std::error_code ignored;
  // Side files of an earlier input would otherwise be found next to the new model, and the result
  // would depend on the order of inputs.
  for (const auto& names : fSideNames) {
    for (const std::string& name : names)
      std::filesystem::remove(fDir + "/" + name, ignored);
  }
  WriteFile("model", data, size);
  entry_ref ref;
  BEntry((fDir + "/model").c_str(), false).GetRef(&ref);
  const ReaderImage* chosen = Choose(ref, false, &outcome.reader);
  // The split happens only after the single-file readers have refused the whole input, because it
  // overwrites the model with the first part alone. The size test keeps memchr away from an empty
  // input.
  if (chosen == nullptr && size > 0 && std::memchr(data, 0, size) != nullptr)
    BEntry(WriteParts(data, size).c_str(), false).GetRef(&ref);
  // An input without a NUL comes here too, as a whole file with no side files beside it.
  if (chosen == nullptr)
    chosen = Choose(ref, true, &outcome.reader);
  if (chosen == nullptr)
    return outcome;
  std::unique_ptr<QEVparser> parser = chosen->NewParser();
  QEVtracer* errors = parser->GetErrorOutput();
  errors->SetOutputs(QEV_OUTPUT_KEEP);
  parser->GetTraceOutput()->SetNoOutput();
  // Accepting a file in the check and then refusing it as input is a contradiction within the
  // reader, hence a fault and not a plain failed parse.
  if (parser->SetInput(ref, 0) != 0) {
    outcome.fault = "the reader took the file on trial but not for the load";
    parser->Terminate();
    return outcome;
  }
  ProgressCheck progress;
  parser->SetAppliInterface(&progress);
  outcome.parse = parser->Parse();
  parser->SetAppliInterface(nullptr);
  std::unique_ptr<pScene> scene(static_cast<pScene*>(parser->DetachData()));
  // The error text must be copied before the parser goes. The scene was detached above, so it
  // outlives the parser.
  outcome.errors = errors->String();
  delete[] errors->Detach();
  parser->Terminate();
  parser.reset();
  outcome.scene = scene != nullptr;
  outcome.fault = progress.Fault();
  // A failed parse without a scene ends here; its code and message are left for the caller to
  // judge.
  if (scene == nullptr || !outcome.fault.empty())
    return outcome;
  outcome.fault = SceneFault(*scene);
  // Indices are checked first, since framing and drawing follow them into the lists.
  if (outcome.fault.empty()) {
    scene->SetDefaultView();
    fView->FrameScene(scene.get());
    outcome.fault = framing_fault(*scene);
  }
  if (outcome.fault.empty())
    outcome.fault = Draw(scene.get());
  // The view outlives both things it was given pointers to: Draw's modes are already gone, and the
  // scene is deleted when this function returns.
  fView->SetScene(nullptr, nullptr);
  return outcome;
}

// The ways the view draws a world: filled with the default culling, lit and
// flat with transparency (the faces' own corners, blended passes), dots.
std::string SnapshotPath::Draw(pScene* scene)
{
  RenderModes modes;
  fView->SetScene(scene, &modes);
  fView->FrameResized(63, 47);
  modes.lighting &= ~RenderModes::kLightingOff;
  modes.transparency = RenderModes::kTransparencyOn;
  fView->SetScene(scene, &modes);
  // The GL calls down to glGetError need the view's context, so they stay between LockGL and
  // UnlockGL.
  fView->LockGL();
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  fView->RenderScene();
  // Culling was for the filled pass only; left on, it would also drop faces from the dots.
  glDisable(GL_CULL_FACE);
  modes.frontFaces = RenderModes::kDots;
  fView->RenderScene();
  // Only running out of memory counts as a fault; other GL errors are let through.
  GLenum error = glGetError();
  fView->UnlockGL();
  if (error == GL_OUT_OF_MEMORY)
    return "OpenGL ran out of memory drawing the scene";
  if (fView->DrawingCancelled())
    return "the drawing was cancelled";
  return "";
}

}  // namespace fuzzhost
