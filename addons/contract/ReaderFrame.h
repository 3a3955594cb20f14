#pragma once

#include "lib/sorvane/Sorvane.h"
#include "qev/QEV.h"

#include <cmath>

// Initial capacity and grow step of the scene's lights, materials and
// objects lists.
struct SceneListSizes {
  long lightsInitial, lightsStep;
  long materialsInitial, materialsStep;
  long objectsInitial, objectsStep;
};

inline constexpr SceneListSizes kTextReaderSizes{2, 2, 16, 16, 16, 16};
inline constexpr SceneListSizes kBinaryReaderSizes{8, 4, 16, 8, 16, 16};

// What differs between readers in the common parse: the scene's list sizes,
// the ambient grey, the direction of the light added to scenes without one,
// and the detail of the scene trace.
struct ReaderFrameValues {
  SceneListSizes sizes = kTextReaderSizes;
  bool setsAmbient = true;  // false: the reader keeps the scene's ambient light
  float ambientGrey = 0.6f;
  pVector3 lightDirection{-0.5f, 0.5f, 0.8f};
  uint32 traceFlags = 620;
};

// The scene's processing reported to the host as the framework's hosts
// follow it: (value, 1, 1), after the read's (bytes, size, seconds).
class AppliProgress : public SorvaneProgress {
public:
  explicit AppliProgress(QEVappliInterface* appli) : fAppli(appli) {}
  void Progress(float done) override { fAppli->Progress(done, 1.0f, 1.0f); }

private:
  QEVappliInterface* fAppli;
};

// A framework parser with its trace output at hand, for the readers'
// `Trace() << ...` lines; also the base of parsers that read part of another
// parser's input into its scene.
template <class Framework>
class TracingParser : public Framework {
public:
  using Framework::Framework;

protected:
  QEVtextBufferedOutput& Trace() { return *this->GetTraceOutput(); }
};

// The base of every reader's parser: the framework parser first, the scene
// builder second. A reader's _Parse is BeginScene, its own reading, then
// FinishScene; an exception in between leaves the scene with the builder,
// which deletes it at the next reset or with the parser.
template <class Framework>
class ReaderParser : public TracingParser<Framework>, public SorvaneParser {
public:
  using TracingParser<Framework>::TracingParser;

  // A scene the host never detached dies with the parser.
  ~ReaderParser() override { delete static_cast<pScene*>(this->DetachData()); }

  // A parse that fails half-way leaves chunks or blocks open in the trace:
  // it is put back as BeginScene found it, its last line ended, so that the
  // next file's lines start unshifted on a line of their own.
  int32 Parse() override
  {
    int32 result = Framework::Parse();
    RestoreTrace();
    return result;
  }

protected:
  int32 _Reset() override
  {
    SorvaneParser::Reset();
    return 0;
  }

  const char* InputName() const { return this->QEVparser::GetLexer()->GetInputName(); }

  // Drops what a previous parse left and starts a scene named after the input.
  void BeginScene(const ReaderFrameValues& values)
  {
    SorvaneParser::Reset();
    delete static_cast<pScene*>(this->DetachData());
    const SceneListSizes& s = values.sizes;
    scene = new pScene(InputName(), s.lightsInitial, s.lightsStep, s.materialsInitial,
                       s.materialsStep, s.objectsInitial, s.objectsStep);
    fTraceIndentation = this->GetTraceOutput()->GetIndentation();
    fTraceRecorded = true;
    this->GetMonitor().SetCheckpoint([this](uint64 position) { ChargeScene(position); });
  }

  // Normals, bounds and the fit into the unit sphere, the ambient grey, a
  // light for scenes without one, the trace, and the hand-over.
  int32 FinishScene(const ReaderFrameValues& values)
  {
    // The read is complete before the processing starts, so that a host's
    // progress shows the two phases one after the other.
    JoinFaces();
    this->GetMonitor().Finish(this->GetLexer()->GetInputSize());
    // One NaN or infinite coordinate would poison every bound and blank the
    // picture.
    if (int32 dropped = scene->DropNonFiniteVertices())
      *this->GetTraceOutput() << dropped
                              << " faces, dots or lines dropped: a coordinate is no finite number"
                              << QEVbufferEol;
    // A reader that set the scene's camera gave the file's own; it follows
    // the scene into the unit sphere.
    if (!SameCamera(scene->view, pViewSys())) {
      scene->fileView = scene->view;
      scene->hasFileView = true;
    }
    pSphere unit(pPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    QEVappliInterface* appli = this->GetAppliInterface();
    AppliProgress progress(appli);
    scene->Preprocess(&unit, appli != nullptr ? &progress : nullptr, 0.0f, 1.0f);
    if (values.setsAmbient) {
      float g = values.ambientGrey;
      scene->ambientLight.Set(g, g, g);
    }
    if (scene->lights.CountItems() == 0)
      AddDefaultLight(values.lightDirection);
    SorvaneParser::Output(*this->GetTraceOutput(), scene, values.traceFlags);
    this->SetData(scene);
    scene = nullptr;
    return 0;
  }

  // The file's camera, from its eye towards the point it looks at, its up
  // direction as near `up` as the line of sight allows; the scene's view
  // keeps eye and target negated, as its matrix reads them. A camera on its
  // target, or one that is no finite number, is left out, and so is any
  // camera of a format check, which builds no scene.
  void SetFileCamera(const pPoint3& eye, const pPoint3& target, const pVector3& up)
  {
    if (scene == nullptr)
      return;
    pVector3 back(target, eye);
    float distance = back.Length();
    if (!(distance > 0) || !std::isfinite(distance + eye.x + eye.y + eye.z))
      return;
    pVector3 n = back / distance;
    pVector3 v = up - n * (up * n);
    if (!(v.Length2() > 1e-12f)) {
      // Looking along the up direction: any square to the line of sight.
      pVector3 other = std::fabs(n.y) < 0.9f ? pVector3(0, 1, 0) : pVector3(1, 0, 0);
      v = other - n * (other * n);
    }
    v.Norm();
    pViewSys& view = scene->view;
    view.distance = distance;
    view.from.Set(-eye.x, -eye.y, -eye.z);
    view.to.Set(-target.x, -target.y, -target.z);
    view.n = n;
    view.v = v;
    view.u = v ^ n;
  }

  // Runs a format probe with the trace silenced, restoring its state on every
  // way out, so probing a file of another format leaves no trace behind.
  template <class Check>
  int32 Silently(Check&& check)
  {
    QEVtextBufferedOutput* trace = this->GetTraceOutput();
    bool wasSilent = trace->IsSilent();
    trace->SetSilent(true);
    try {
      int32 result = check();
      trace->SetSilent(wasSilent);
      return result;
    } catch (...) {
      trace->SetSilent(wasSilent);
      throw;
    }
  }

private:
  void RestoreTrace()
  {
    if (!fTraceRecorded)
      return;
    fTraceRecorded = false;
    QEVtextBufferedOutput* trace = this->GetTraceOutput();
    if (!trace->AtLineStart())
      trace->EndLine();
    trace->SetIndentation(fTraceIndentation);
  }

  static bool SameCamera(const pViewSys& a, const pViewSys& b)
  {
    return a.from == b.from && a.to == b.to && a.distance == b.distance && a.u == b.u && a.v == b.v
           && a.n == b.n;
  }

  void AddDefaultLight(pVector3 direction)
  {
    pLight* light = NewDirectionalLight("directional light 1", direction);
    light->SetStandIn();
    light->ambient.Set(0.2f, 0.2f, 0.2f);
    light->diffuse.Set(1.0f, 1.0f, 1.0f);
    light->specular.Set(1.0f, 1.0f, 1.0f);
  }

  int32 fTraceIndentation = 0;
  bool fTraceRecorded = false;
};
