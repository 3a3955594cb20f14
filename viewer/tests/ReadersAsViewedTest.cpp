// The declared readers as the viewer drives them: each takes its own samples
// and no other reader's, and samples/ holds nothing undeclared; faces that
// meet turn alike, and closed models come with their faces counter-clockwise
// seen from outside, so that computed normals point out and culling the
// clockwise faces removes the back ones; and the read is reported complete
// before the processing starts.
#include "addons/contract/ReaderHost.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "platform/storage/Entry.h"
#include "qev/QEVappliInterface.h"
#include "qev/QEVparser.h"
#include "velurn/Readers.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string add_on(std::string_view reader)
{
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string exe(path, size_t(length > 0 ? length : 0));
  return exe.substr(0, exe.rfind('/')) + "/add-ons/" + std::string(reader);
}

struct Report {
  float done, total, seconds;
};

// Keeps every progress report.
class Recorder : public QEVappliInterface {
public:
  int32 Progress(float done, float total, float seconds) override
  {
    reports.push_back(Report{done, total, seconds});
    return 0;
  }
  int32 ReportMessage(int32, const char*) override { return 0; }

  std::vector<Report> reports;
};

// The scene a reader makes of a file, or null.
std::unique_ptr<pScene> read(std::string_view reader, const std::string& path, std::string* why,
                             QEVappliInterface* appli = nullptr)
{
  // Held for the whole run: the scene's objects came from code in it.
  static std::vector<ReaderImageUse> held;
  ReaderImageUse image = ReaderImage::Open(add_on(reader).c_str());
  if (!image) {
    *why = "cannot load " + add_on(reader);
    return nullptr;
  }
  held.push_back(image);
  std::unique_ptr<QEVparser> parser = image->NewParser();
  BEntry entry(path.c_str());
  entry_ref ref;
  std::unique_ptr<pScene> scene;
  parser->SetAppliInterface(appli);
  if (entry.GetRef(&ref) != B_OK || parser->SetInput(ref, 0) != 0 || parser->Parse() != 0)
    *why = "cannot read " + path;
  else
    scene.reset(static_cast<pScene*>(parser->DetachData()));
  return scene;
}

// How an object's faces turn. Corners are joined by position, since a reader
// may give each face corners of its own.
struct Closure {
  bool closed = false;      // every edge is shared by exactly two faces
  bool consistent = false;  // every edge two faces share runs once each way
  double volume = 0;        // positive when the faces turn counter-clockwise seen from outside
};

Closure closure_of(const pObject& object)
{
  const pPointsArray& points = *object.vertices;
  std::map<std::tuple<float, float, float>, int32> joined;
  auto corner = [&](int32 v) {
    const pPoint3& p = points[v];
    return joined.emplace(std::make_tuple(p.x, p.y, p.z), int32(joined.size())).first->second;
  };
  std::map<std::pair<int32, int32>, int32> edges;
  Closure closure;
  for (int32 f = 0; f < object.faces.CountItems(); f++) {
    const pFace& face = *object.faces[f];
    int32 n = face.CountVertices();
    for (int32 i = 0; i < n; i++) {
      int32 a = corner(face[i]), b = corner(face[(i + 1) % n]);
      if (a != b)
        edges[{a, b}]++;
    }
    // The volume under the face's fan, seen from the origin.
    const pPoint3& o = points[face[0]];
    for (int32 i = 1; i + 1 < n; i++) {
      const pPoint3& p = points[face[i]];
      const pPoint3& q = points[face[i + 1]];
      closure.volume += (double(o.x) * (double(p.y) * q.z - double(p.z) * q.y)
                         + double(o.y) * (double(p.z) * q.x - double(p.x) * q.z)
                         + double(o.z) * (double(p.x) * q.y - double(p.y) * q.x))
                        / 6.0;
    }
  }
  closure.closed = !edges.empty();
  closure.consistent = true;
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    int32 reverse = back == edges.end() ? 0 : back->second;
    closure.closed = closure.closed && count + reverse == 2;
    closure.consistent = closure.consistent && count == 1;
  }
  return closure;
}

}  // namespace

TEST(SampleWinding, FacesTurnAlikeAndClosedObjectsFaceOutwards)
{
  struct Case {
    std::string_view reader;
    std::string path;
  };
  // Imagine faces are triples of edges, whose ends give the corners in no
  // particular turn.
  const std::string_view unturned[] = {"iob"};
  std::vector<Case> cases;
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
    if (std::find(std::begin(unturned), std::end(unturned), reader.format) != std::end(unturned))
      continue;
    for (std::string_view sample : reader.samples)
      cases.push_back({reader.addOn, std::string(sample)});
  }
  // Real files of other programs, when the Debian package that has them is
  // installed (assimp-testmodels).
  const Case realFiles[] = {
      {"lwob-reader", "/usr/share/assimp/models/LWO/LWOB/sphere_with_mat_gloss_50pc.lwo"},
      {"lwob-reader", "/usr/share/assimp/models/LWO/LWOB/MappingModes/bluewithcylindrictexz.lwo"},
      {"cob-reader", "/usr/share/assimp/models/COB/molecule.cob"},
      {"cob-reader", "/usr/share/assimp/models/COB/molecule_ascii.cob"},
  };
  for (const Case& c : realFiles) {
    if (access(c.path.c_str(), R_OK) == 0
        && velurn::FindDeclaredReader(c.reader.substr(0, c.reader.find('-'))))
      cases.push_back(c);
  }
  int closedObjects = 0;
  for (const Case& c : cases) {
    std::string why;
    std::unique_ptr<pScene> scene = read(c.reader, c.path, &why);
    ASSERT_NE(scene, nullptr) << why;
    for (int32 o = 0; o < scene->objects.CountItems(); o++) {
      const pObject& object = *scene->objects[o];
      Closure closure = closure_of(object);
      if (!closure.closed)
        continue;
      closedObjects++;
      EXPECT_TRUE(closure.consistent)
          << c.path << ", " << object.name << ": faces turned both ways";
      EXPECT_GT(closure.volume, 0.0) << c.path << ", " << object.name << ": faces turned inwards";
    }
  }
  EXPECT_GT(closedObjects, 0) << "no sample has a closed object";
}

// Reading reports bytes up to done == total; processing then reports
// (value, 1, 1) from 0 up to 1, and reading says nothing more.
TEST(ReaderProgress, TheReadIsCompleteBeforeProcessingStarts)
{
  for (const velurn::DeclaredReader& declared : velurn::DeclaredReaders()) {
    std::string reader(declared.addOn);
    Recorder recorder;
    std::string why;
    ASSERT_NE(read(reader, std::string(declared.samples.front()), &why, &recorder), nullptr) << why;
    // Read reports count bytes (a reader of several files counts each);
    // processing reports count to 1.
    auto processing = [](const Report& r) { return r.total == 1.0f; };
    auto start = std::find_if(recorder.reports.begin(), recorder.reports.end(), processing);
    ASSERT_NE(start, recorder.reports.end()) << reader << ": no processing reported";
    ASSERT_NE(start, recorder.reports.begin()) << reader << ": no read reported";
    const Report& last = *(start - 1);
    EXPECT_EQ(last.done, last.total) << reader << ": processing before the read ended";
    EXPECT_EQ(start->done, 0.0f) << reader;
    EXPECT_TRUE(std::all_of(start, recorder.reports.end(), processing))
        << reader << ": a read report after processing";
    EXPECT_TRUE(std::all_of(start, recorder.reports.end(), [](const Report& r) {
      return r.seconds == 1.0f;
    })) << reader;
    EXPECT_NEAR(recorder.reports.back().done, 1.0f, 1e-5f) << reader;
  }
}

// The viewer's trial of every declared reader on every declared sample: a
// sample is taken by its own reader and by no other.
TEST(DeclaredSamples, EachIsTakenByItsReaderAlone)
{
  std::vector<std::string> wrong;
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
    ReaderImageUse image = ReaderImage::Open(add_on(reader.addOn).c_str());
    ASSERT_TRUE(image) << "cannot load " << add_on(reader.addOn);
    for (const velurn::DeclaredReader& owner : velurn::DeclaredReaders()) {
      for (std::string_view sample : owner.samples) {
        entry_ref ref;
        ASSERT_EQ(BEntry(std::string(sample).c_str()).GetRef(&ref), B_OK) << sample;
        bool taken = image->Accepts(ref);
        if (taken != (&owner == &reader))
          wrong.push_back(std::string(reader.addOn) + (taken ? " takes " : " refuses ")
                          + std::string(sample));
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

// Every file under samples/ is a sample or a samples' side file of exactly
// one declared reader; the scripts that write samples may sit beside them.
TEST(DeclaredSamples, SamplesHoldOnlyDeclaredFiles)
{
  namespace fs = std::filesystem;
  std::map<std::string, std::vector<std::string_view>> owners;
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
    for (std::string_view file : reader.samples)
      owners[std::string(file)].push_back(reader.format);
    for (std::string_view file : reader.siblings)
      owners[std::string(file)].push_back(reader.format);
  }
  std::vector<std::string> wrong;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(velurn::kSamplesDir))) {
    if (!entry.is_regular_file() || entry.path().extension() == ".py")
      continue;
    auto found = owners.find(entry.path().string());
    size_t count = found == owners.end() ? 0 : found->second.size();
    if (count != 1)
      wrong.push_back(entry.path().string() + " is declared by " + std::to_string(count)
                      + " readers");
  }
  EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
  for (const auto& [file, readers] : owners)
    EXPECT_TRUE(fs::is_regular_file(file)) << file << " is declared but missing";
}
