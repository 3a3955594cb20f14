/*
 * Writes an input to files in a private directory, loads one reader add-on and parses the first
 * file twice with a single parser. The first pass detaches the scene and checks it, the second
 * leaves it attached and only contributes its return codes. Faults travel back as text in the
 * Outcome, while failures of the harness itself, such as an unwritable file or a missing reader,
 * are thrown. The directory lives as long as the HostRun, so its files are overwritten from input
 * to input.
 */
#include "fuzz/HostRun.h"

#include "lib/sorvane/Sorvane.h"
#include "platform/storage/Entry.h"
#include "qev/QEV.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace fuzzhost {

// The fuzzers write every input to a file.
std::string MakeRunDir()
{
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  // mkdtemp replaces the six X's in place, so the string's own buffer is what it edits and what is
  // returned.
  std::string pattern = std::string(base) + "/velurn-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a directory for the inputs");
  return pattern;
}

int32 ProgressCheck::Progress(float done, float total, float seconds)
{
  // Only the first fault is kept, and Pass collects it once Parse has returned. With a total of
  // 100, a done of up to about 100.01 passes; a NaN, a negative done or a time of zero does not.
  if (fFault.empty()
      && !(std::isfinite(done) && std::isfinite(total) && std::isfinite(seconds) && done >= 0.0f
           && done <= total * 1.0001f && seconds > 0.0f))
    fFault = "progress " + std::to_string(done) + " of " + std::to_string(total) + " after "
             + std::to_string(seconds) + " s";
  return 0;
}

std::string SceneFault(const pScene& scene)
{
  // Ownership is judged by address: a face's material must be one of the pointers in the scene's
  // own list. A face without a material is fine.
  std::unordered_set<const pMaterial*> materials;
  for (long m = 0; m < scene.materials.CountItems(); m++)
    materials.insert(scene.materials[m]);
  for (long o = 0; o < scene.objects.CountItems(); o++) {
    const pObject* object = scene.objects[o];
    std::string where = "object " + std::to_string(o);
    if (object == nullptr)
      return where + " is null";
    // Valid indices run from 0 to vertices - 1: with 8 vertices, index 8 in the third face of the
    // first object gives "object 0 face 2 names vertex 8". The null checks have to come before the
    // pointers are followed.
    int32 vertices = object->CountVertices();
    for (long f = 0; f < object->faces.CountItems(); f++) {
      const pFace* face = object->faces[f];
      if (face == nullptr)
        return where + " face " + std::to_string(f) + " is null";
      if (face->material != nullptr && materials.count(face->material) == 0)
        return where + " face " + std::to_string(f) + " has a material the scene does not own";
      for (long i = 0; i < face->CountVertices(); i++)
        if ((*face)[i] < 0 || (*face)[i] >= vertices)
          return where + " face " + std::to_string(f) + " names vertex "
                 + std::to_string((*face)[i]);
    }
    // Dots and lines index linePoints, a list apart from the vertices that faces use.
    int32 points = object->linePoints.CountItems();
    for (long d = 0; d < object->dots.CountItems(); d++)
      if (object->dots[d] < 0 || object->dots[d] >= points)
        return where + " dot " + std::to_string(d) + " names point "
               + std::to_string(object->dots[d]);
    for (long l = 0; l < object->lines.CountItems(); l++) {
      const pSegment& line = object->lines[l];
      if (line.first < 0 || line.first >= points || line.second < 0 || line.second >= points)
        return where + " line " + std::to_string(l) + " names a point past the list";
    }
  }
  return "";
}

bool Printable(const std::string& text)
{
  // Read as unsigned, bytes from 0x80 up, as in UTF-8 names, pass; as signed chars they would be
  // negative and fail the test against 0x20. A newline fails too, so a caller strips the final one
  // first.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f)
      return false;
  return true;
}

HostRun::HostRun(const std::string& addonDir, const std::string& fmt,
                 const std::vector<std::string_view>& files)
    : fFormat(fmt), fFiles(files.begin(), files.end()), fDir(MakeRunDir())
{
  // WriteInputs takes the front of this list, so it must never be empty.
  if (fFiles.empty())
    fFiles.push_back("input");
  std::string path = addonDir + "/" + fmt + "-reader";
  fReader = ReaderImage::Open(path.c_str());
  if (!fReader)
    throw std::runtime_error("cannot load " + path + " as a reader");
}

HostRun::~HostRun()
{
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(fDir, ignored);
}

void HostRun::WriteFile(const std::string& name, const uint8_t* data, size_t size) const
{
  std::string path = fDir + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  // An empty input still creates, or truncates to, an empty file; fwrite is skipped because data
  // may then be null.
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
    if (file)
      std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  std::fclose(file);
}

std::string HostRun::WriteInputs(const uint8_t* data, size_t size) const
{
  size_t start = 0;
  // With two files, the bytes AB, NUL, CD, NUL, E give AB to the first and CD, NUL, E to the
  // second: the last file takes the rest unsplit. When the NULs run out early, the remaining files
  // are written empty, so nothing of the previous input stays in them.
  for (size_t part = 0; part < fFiles.size(); ++part) {
    size_t end = size;
    if (part + 1 < fFiles.size()) {
      const void* nul = start < size ? std::memchr(data + start, 0, size - start) : nullptr;
      if (nul)
        end = size_t(static_cast<const uint8_t*>(nul) - data);
    }
    WriteFile(fFiles[part], data + start, end - start);
    start = end < size ? end + 1 : size;
  }
  return fDir + "/" + fFiles.front();
}

Outcome HostRun::Pass(QEVparser& parser, const entry_ref& ref, bool viewer) const
{
  Outcome outcome;
  outcome.setInput = parser.SetInput(ref, 0);
  // A refused input leaves parse at its initial -1.
  if (outcome.setInput != 0) {
    parser.Terminate();
    return outcome;
  }
  ProgressCheck progress;
  if (viewer) {
    parser.GetTraceOutput()->SetNoOutput();
    parser.SetAppliInterface(&progress);
  }
  outcome.parse = parser.Parse();
  // progress is local to this call while the parser lives on, so the pointer must be withdrawn.
  parser.SetAppliInterface(nullptr);
  outcome.fault = progress.Fault();
  if (viewer) {
    // The detached scene belongs to this pass and is deleted at the end of the block; only the
    // fact that there was one goes into the outcome.
    std::unique_ptr<pScene> scene(static_cast<pScene*>(parser.DetachData()));
    outcome.scene = scene != nullptr;
    if (scene && outcome.fault.empty())
      outcome.fault = SceneFault(*scene);
  }
  return outcome;
}

Outcome HostRun::Run(const uint8_t* data, size_t size)
{
  std::string path = WriteInputs(data, size);
  std::unique_ptr<QEVparser> parser = fReader->NewParser();
  if (!parser)
    throw std::runtime_error("instantiate_parser gave no parser");
  QEVtracer* errors = parser->GetErrorOutput();
  errors->SetOutputs(QEV_OUTPUT_KEEP);
  entry_ref ref;
  BEntry(path.c_str(), false).GetRef(&ref);
  Outcome outcome = Pass(*parser, ref, true);
  // The text is copied before Detach gives up the buffer, which the caller must free.
  outcome.errors = errors->String();
  delete[] errors->Detach();

  // Then as the probe with -s: the same parser again, its trace written out,
  // the scene left with the parser, which deletes it.
  QEVtextBufferedOutput* trace = parser->GetTraceOutput();
  trace->SetOutputs(QEV_OUTPUT_KEEP);
  Outcome again = Pass(*parser, ref, false);
  // Only the codes are compared. If SetInput fails both times with the same code, both parse
  // values are still -1 and the passes count as alike.
  outcome.repeatable = again.setInput == outcome.setInput && again.parse == outcome.parse;
  delete[] trace->Detach();
  delete[] errors->Detach();
  return outcome;
}

}  // namespace fuzzhost
