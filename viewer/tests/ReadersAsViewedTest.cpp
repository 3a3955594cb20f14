// The readers as the viewer drives them: closed models come with their
// faces counter-clockwise seen from outside, so that computed normals point
// out and culling the clockwise faces removes the back ones; and the read is
// reported complete before the processing starts.
#include "addons/contract/Addon.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "platform/kernel/image.h"
#include "platform/storage/Entry.h"
#include "qev/QEVappliInterface.h"
#include "qev/QEVparser.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string add_on(const char* reader)
{
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string exe(path, size_t(length > 0 ? length : 0));
  return exe.substr(0, exe.rfind('/')) + "/add-ons/" + reader;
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

// The scene a reader makes of a sample, or null.
// A sample of the tree, or a file named by its absolute path.
std::string sample_path(const char* sample)
{
  return sample[0] == '/' ? std::string(sample)
                          : std::string(VELURN_SOURCE_DIR) + "/samples/" + sample;
}

std::unique_ptr<pScene> read(const char* reader, const char* sample, std::string* why,
                             QEVappliInterface* appli = nullptr)
{
  image_id image = load_add_on(add_on(reader).c_str());
  void* symbol = nullptr;
  if (image < 0
      || get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_TEXT, &symbol) != B_OK) {
    *why = "cannot load " + add_on(reader);
    return nullptr;
  }
  std::unique_ptr<QEVparser> parser(reinterpret_cast<velurn_instantiate_parser>(symbol)(2048));
  BEntry entry(sample_path(sample).c_str());
  entry_ref ref;
  std::unique_ptr<pScene> scene;
  parser->SetAppliInterface(appli);
  if (entry.GetRef(&ref) != B_OK || parser->SetInput(ref, 0) != 0 || parser->Parse() != 0)
    *why = std::string("cannot read ") + sample;
  else
    scene.reset(static_cast<pScene*>(parser->DetachData()));
  parser.reset();
  // The image stays: the scene's objects came from code in it.
  return scene;
}

// Faces whose (Newell) normal points away from the centre of their object's
// vertices, and those pointing to it; flat objects count for neither.
void count_faces(const pScene& scene, int32* outward, int32* inward)
{
  for (int32 o = 0; o < scene.objects.CountItems(); o++) {
    const pObject& object = *scene.objects[o];
    pPoint3 m(0, 0, 0);
    int32 count = object.vertices->CountItems();
    for (int32 i = 0; i < count; i++) {
      m.x += (*object.vertices)[i].x / count;
      m.y += (*object.vertices)[i].y / count;
      m.z += (*object.vertices)[i].z / count;
    }
    for (int32 f = 0; f < object.faces.CountItems(); f++) {
      const pFace& face = *object.faces[f];
      pVector3 n(0, 0, 0);
      pVector3 c(0, 0, 0);
      for (int32 i = 0; i < face.CountVertices(); i++) {
        const pPoint3& a = (*object.vertices)[face[i]];
        const pPoint3& b = (*object.vertices)[face[(i + 1) % face.CountVertices()]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
        c.x += a.x / face.CountVertices();
        c.y += a.y / face.CountVertices();
        c.z += a.z / face.CountVertices();
      }
      float away = n.x * (c.x - m.x) + n.y * (c.y - m.y) + n.z * (c.z - m.z);
      if (away > 1e-6f)
        ++*outward;
      else if (away < -1e-6f)
        ++*inward;
    }
  }
}

}  // namespace

TEST(SampleWinding, ClosedSamplesFaceOutwards)
{
  struct Case {
    const char* reader;
    const char* sample;
  };
  // Real files of other programs, when the Debian package that has them is
  // installed (assimp-testmodels). Of the trueSpace files only the molecule's
  // spheres are closed; the dwarf and the spider are one object each made of
  // many pieces, open or not, which a test about the object's centre cannot
  // judge.
  const Case realFiles[] = {
      {"lwob-reader", "/usr/share/assimp/models/LWO/LWOB/sphere_with_mat_gloss_50pc.lwo"},
      {"lwob-reader", "/usr/share/assimp/models/LWO/LWOB/MappingModes/bluewithcylindrictexz.lwo"},
      {"cob-reader", "/usr/share/assimp/models/COB/molecule.cob"},
      {"cob-reader", "/usr/share/assimp/models/COB/molecule_ascii.cob"},
  };
  // clang-format off
  const Case cases[] = {
      {"off-reader", "off/cube.off"},
      {"off-reader", "off/tetra.off"},
      {"lwob-reader", "lwob/crate.lwo"},
      {"3ds-reader", "3ds/scene.3ds"},
      {"3d2-reader", "3d2/desk.3d2"},
      {"cob-reader", "cob/cube-le.cob"},
      {"cob-reader", "cob/cube-be.cob"},
      {"nffwtk-reader", "nffwtk/house.nff"},
  };
  // clang-format on
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const Case& c : realFiles) {
    if (access(c.sample, R_OK) == 0)
      all.push_back(c);
  }
  for (const Case& c : all) {
    std::string why;
    std::unique_ptr<pScene> scene = read(c.reader, c.sample, &why);
    ASSERT_NE(scene, nullptr) << why;
    int32 outward = 0;
    int32 inward = 0;
    count_faces(*scene, &outward, &inward);
    EXPECT_GT(outward, 0) << c.sample;
    EXPECT_EQ(inward, 0) << c.sample << ": " << outward << " faces point out";
  }
}

// Reading reports bytes up to done == total once; processing then reports
// (value, 1, 1) from 0 up to 1, and reading says nothing more.
TEST(ReaderProgress, TheReadIsCompleteBeforeProcessingStarts)
{
  for (const char* reader : {"nff-reader", "3ds-reader"}) {
    Recorder recorder;
    std::string why;
    std::string sample = std::string(reader) == "nff-reader" ? "nff/lamp.nff" : "3ds/scene.3ds";
    ASSERT_NE(read(reader, sample.c_str(), &why, &recorder), nullptr) << why;
    size_t end = 0;
    for (; end < recorder.reports.size(); end++) {
      const Report& r = recorder.reports[end];
      if (r.total > 1.0f && r.done == r.total)
        break;
    }
    ASSERT_LT(end, recorder.reports.size()) << reader << ": the read never reached its end";
    for (size_t i = 0; i < end; i++)
      EXPECT_GT(recorder.reports[i].total, 1.0f) << reader << ": processing before the read ended";
    ASSERT_LT(end + 1, recorder.reports.size()) << reader << ": no processing reported";
    EXPECT_EQ(recorder.reports[end + 1].done, 0.0f) << reader;
    for (size_t i = end + 1; i < recorder.reports.size(); i++) {
      EXPECT_EQ(recorder.reports[i].total, 1.0f) << reader << ": a read report after processing";
      EXPECT_EQ(recorder.reports[i].seconds, 1.0f) << reader;
    }
    EXPECT_NEAR(recorder.reports.back().done, 1.0f, 1e-5f) << reader;
  }
}
