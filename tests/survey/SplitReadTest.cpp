// A large mapped tagged file is read in pieces side by side; whatever stands
// in them, the result must be the one of a plain read.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Progress.h"
#include "platform/ScriptedUi.h"
#include "platform/TextIo.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "survey/SurveyFiles.h"

namespace zv {
namespace {

using StreamFn = bool (*)(Ui&, WorkArea&, std::istream&, const std::string&);
using WriteFn = bool (*)(Ui&, WorkArea&, const std::string&);

struct SplitCase {
  const char* name;
  StreamFn read;
  WriteFn write;
  const char* header;
  const char* extra;    // lines put among the points
  double extraAt;       // where, as a share of the points
  const char* closing;  // lines after the points
  bool reads = true;
};

const SplitCase kCases[] = {
    {"control points", ReadControlStream, WriteControlFile, "AC:PR\r\nUL:F\r\n", "", 0, ""},
    {"units change late", ReadControlStream, WriteControlFile, "AC:PR\r\nUL:F\r\n", "UL:M\r\n",
     0.75, ""},
    {"project section late", ReadControlStream, WriteControlFile, "AC:PR\r\n",
     "AC:PR\r\nCM:note\r\n", 0.75, ""},
    {"error late", ReadControlStream, WriteControlFile, "AC:PR\r\n",
     "AC:OS\r\nPN:BAD\r\nYC:abc\r\n", 0.8, "", false},
    {"chains after the points", ReadPointsChainsStream, WritePointsChainsFile, "AC:PR\r\nUL:M\r\n",
     "", 0, "BG:BEGIN CHAIN LIST\r\nAC:CH\r\nFE:EP\r\nPL:P1,P2\r\nEG:END CHAIN LIST\r\n"},
    {"chain left open early", ReadPointsChainsStream, WritePointsChainsFile, "AC:PR\r\n",
     "AC:CH\r\nFE:CL\r\nPL:P3,P4\r\n", 0.25, ""},
    {"record codes", ReadProjectStream, WriteProjectFile, "AC:PR\r\nUL:I\r\n", "", 0, ""},
};

// A file of about 19 MB (large enough to be read in pieces): the header, points, the extra
// lines among them.
std::string SplitFile(const SplitCase& c) {
  constexpr size_t kPoints = 280000;
  std::string text = c.header;
  const auto extraAt = static_cast<size_t>(c.extraAt * kPoints);
  for (size_t i = 0; i < kPoints; ++i) {
    if (i == extraAt) text += c.extra;
    const bool pac = c.read == ReadPointsChainsStream;  // other coordinate tags
    const std::string n = std::to_string(i);
    text.append(i % 3 ? "AC:OS" : "AC:SS").append("\r\nPN:P").append(n);
    text.append(pac ? "\r\nYY:" : "\r\nYC:").append(n).append(".1250");
    text.append(pac ? "\r\nXX:2000.5\r\nZZ:10" : "\r\nXC:2000.5\r\nZC:10");
    text.append("\r\nPD:PIN ").append(n).append("\r\n");
  }
  return text + c.closing;
}

// The file the reader's work area makes, without the line that dates it.
std::string Written(WriteFn write, WorkArea& work, const std::string& path) {
  ScriptedUi ui;
  work.copyInputToOutput();
  EXPECT_TRUE(write(ui, work, path));
  std::string text = test::ReadFile(path);
  const size_t dated = text.find("\r\nCP:");
  if (dated != std::string::npos) text.erase(dated, text.find("\r\n", dated + 2) - dated);
  return text;
}

TEST(SplitRead, ReadsAsAPlainRead) {
  test::TempDir dir;
  for (const SplitCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("in.txt", SplitFile(c));
    ScriptedUi splitUi, plainUi;
    WorkArea split, plain;
    MappedInputStream mapped(path);
    std::ifstream stream(path, std::ios::binary);
    ASSERT_EQ(c.read(splitUi, split, mapped, path), c.reads);
    ASSERT_EQ(c.read(plainUi, plain, stream, path), c.reads);
    ASSERT_EQ(test::Boxes(splitUi), test::Boxes(plainUi));
    if (!c.reads) continue;
    ASSERT_EQ(split.InputPoints.size(), plain.InputPoints.size());
    for (size_t i = 0; i < plain.InputPoints.size(); ++i) {
      const SurveyPoint &a = split.InputPoints[i], &b = plain.InputPoints[i];
      ASSERT_TRUE(a.PointName == b.PointName && a.Northing == b.Northing &&
                  a.HorizontalUnits == b.HorizontalUnits && a.VerticalUnits == b.VerticalUnits &&
                  a.RecordCode == b.RecordCode && a.ExtraLines == b.ExtraLines)
          << "point " << i;
    }
    ASSERT_EQ(split.InputChains.size(), plain.InputChains.size());
    EXPECT_EQ(Written(c.write, split, dir.file("split.out")),
              Written(c.write, plain, dir.file("plain.out")));
  }
}

// A stop asked while the first reader reads ends the helpers too.
TEST(SplitRead, AStopEndsEveryReader) {
  struct Stop : RunProgress {
    void step(RunStage, std::uintmax_t done, std::uintmax_t) override {
      if (done > (4u << 20)) throw RunCancelled{};
    }
  } stop;
  struct StoppingUi : ScriptedUi {
    RunProgress* stop = nullptr;
    RunProgress* progress() override { return stop; }
  } ui;
  ui.stop = &stop;
  test::TempDir dir;
  const std::string path = dir.write("in.txt", SplitFile(kCases[0]));
  WorkArea work;
  MappedInputStream mapped(path);
  EXPECT_THROW(ReadControlStream(ui, work, mapped, path), RunCancelled);
}

}  // namespace
}  // namespace zv
