// Whole-file reprojection through the built program with -t, checked point by
// point against PROJ: Wisconsin Central (U.S. survey feet, NAD 83) to UTM
// zone 16 north (metres).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "oracle/EpsgZone.h"
#include "platform/ScriptedUi.h"
#include "support/Executable.h"
#include "support/TempDir.h"
#include "survey/SurveyFiles.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Each test runs in its own temporary folder holding copies of the program, the three catalogs,
// and the settings, control and sample folders. Outputs and edited settings files are written
// there.
class ReprojectTest : public ::testing::Test {
 protected:
  ReprojectTest() {
    const std::string shipped = ZV_APP_DIR;
    for (const char* name : {"zurevazidu", "zones.ini", "datums.ini", "ellipsoids.ini"})
      fs::copy(shipped + "/" + name, app.file(name));
    for (const char* folder : {"UTIFiles", "TRNFiles", "samples"})
      fs::copy(shipped + "/" + folder, app.file(folder), fs::copy_options::recursive);
  }
  // Runs one -t translation; the exit status, with standard error beside.
  int run(const std::string& fields, std::string& err) {
    // The translation and its fields go as one quoted argument, "-t|" followed by pipe-separated
    // fields. File names in the fields are given relative to the copied folder.
    const test::RunResult r =
        test::RunExecutable(app, app.path(), app.file("zurevazidu"), "'-t|" + fields + "'");
    err = r.err;
    return r.status;
  }
  test::TempDir app;
};

TEST_F(ReprojectTest, ControlFileAgreesWithProjToTheMillimetre) {
  // A grid of points over the zone, placed through PROJ from latitudes and longitudes.
  const test::EpsgZone wisconsin(2288), utm(26916);  // both on NAD 83
  std::string ctl = test::CrLf({"PR:Reprojection check", "AC:PR", "CS:State Plane 1983",
                                "ZN:Wisconsin Central 4802", "HD:NAD 83", "VD:NAVD 88", "UL:F"});
  std::vector<PJ_XY> feet;
  // The points are named P1, P2, and so on in the order they are pushed. That way feet[i] matches
  // the i-th point read back.
  for (double lat = 43.8; lat <= 45.6; lat += 0.3) {
    for (double lon = -92.6; lon <= -87.6; lon += 0.5) {
      const PJ_XY p = wisconsin.forward(lat, lon);
      feet.push_back(p);
      char point[160];
      // YC is the northing and XC the easting, in U.S. survey feet to four decimals. The elevation
      // of every point is 1000 feet.
      std::snprintf(point, sizeof point,
                    "AC:OS\r\nPN:P%zu\r\nYC:%.4f\r\nXC:%.4f\r\nZC:1000.0000\r\n", feet.size(), p.y,
                    p.x);
      ctl += point;
    }
  }
  app.write("job.ctl", ctl);
  std::string err;
  ASSERT_EQ(run("CTLREPROJ|job.ctl|utm.ctl|TRNFiles/UTM16N-METRES.TRN", err), 0) << err;
  EXPECT_EQ(err, "");

  ScriptedUi ui;
  WorkArea work;
  ASSERT_TRUE(ReadControlFile(ui, work, app.file("utm.ctl")));
  EXPECT_EQ(work.InputHeader.ProjectLine, "PR:Reprojection check");
  EXPECT_EQ(work.InputHeader.CoordinateSystem + "|" + work.InputHeader.Zone + "|" +
                work.InputHeader.HorizontalDatum + "|" + work.InputHeader.VerticalDatum,
            "UTM NAD 83|Zone 16N|NAD 83|NAVD 88");
  // Points come back in the order they were written. The expected UTM position is PROJ's inverse
  // of the unrounded Wisconsin feet, followed by the UTM forward. Rounding the feet to 0.0001 ft
  // moves a point about 0.03 mm, well within the 1 mm tolerance.
  ASSERT_EQ(work.InputPoints.size(), feet.size());
  for (size_t i = 0; i < feet.size(); ++i) {
    const SurveyPoint& p = work.InputPoints[i];
    const PJ_LP geographic = wisconsin.inverse(feet[i].x, feet[i].y);
    const PJ_XY expected = utm.forward(geographic.phi, geographic.lam);
    SCOPED_TRACE(p.PointName);
    EXPECT_NEAR(p.Northing, expected.y, 0.001);
    EXPECT_NEAR(p.Easting, expected.x, 0.001);
    // The elevation only changes units: 1000 × 1200 / 3937 ≈ 304.8006 m.
    EXPECT_NEAR(p.Elevation, 1000.0 * 1200.0 / 3937.0, 0.0001);
  }
}

TEST_F(ReprojectTest, PointsAndChainsKeepTheirChainsAndRefusedSettingsNameTheirKey) {
  std::string err;
  ASSERT_EQ(run("PACREPROJ|samples/sample.pac|utm.pac|TRNFiles/UTM16N-METRES.TRN", err), 0) << err;
  const std::string in = ReadFile(app.file("samples/sample.pac"));
  const std::string out = ReadFile(app.file("utm.pac"));
  const std::string chains = "AC:CH";
  ASSERT_NE(out.find(chains), std::string::npos) << out;
  // The chain section, from "AC:CH" up to the last "CP:", must be copied unchanged from the
  // sample.
  EXPECT_EQ(out.substr(out.find(chains), out.rfind("CP:") - out.find(chains)),
            in.substr(in.find(chains), in.rfind("CP:") - in.find(chains)));
  EXPECT_NE(out.find("ZN:Zone 16N\r\n"), std::string::npos);

  // A settings file without the output zone: refused, nothing written.
  std::string settings = ReadFile(app.file("TRNFiles/UTM16N-METRES.TRN"));
  // The 20 characters are all of "Output Zone=Zone 16N", so the key stays with an empty value.
  settings.replace(settings.find("Output Zone=Zone 16N"), 20, "Output Zone=");
  app.write("nozone.TRN", settings);
  // A refused settings file gives exit status 1, and the error names the key.
  EXPECT_EQ(run("PACREPROJ|samples/sample.pac|none.pac|nozone.TRN", err), 1);
  EXPECT_NE(err.find("Key \"Output Zone\" of section"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(app.file("none.pac")));
}

}  // namespace
}  // namespace zv
