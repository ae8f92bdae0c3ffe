#pragma once
// The application folder of the Translate window tests: a catalogue of
// translation definitions, a configuration file and a control file to read.

#include <filesystem>
#include <string>

#include "app/AppContext.h"
#include "support/TempDir.h"

namespace zv::test {

inline const std::string kCtl = "VORN Control Files (*.CTL)";
inline const std::string kPac = "VORN Points and Chains Files (*.PAC)";
inline const std::string kPrj = "VORN Project Files (*.PRJ)";
inline const std::string kManual = "Coordinate Conversion Manual Entry";

inline const std::string kControl =
    Ini("AC:PR|AC:OS|PN:CP1|YC:1000.0|XC:2000.0|ZC:300.5|FE:TREE|AC:OS|PN:CP2|YC:1100.25|"
        "XC:2050.75|ZC:301.0|FE:POLE");

// Writes UTIFiles/<name>.uti.
inline std::string Definition(const TempDir& dir, const std::string& name,
                              const std::vector<std::string>& lines) {
  return dir.write("UTIFiles/" + name + ".uti", CrLf(lines));
}

// Definitions A1 to C1 (loaded in file-name order), TRNFiles/CODES.TRN, the
// start folders data/, out/ and TRNFiles; returns the input data/job.ctl.
inline std::string TranslateFolder(const TempDir& dir, AppContext& ctx) {
  const std::pair<const char*, std::vector<std::string>> definitions[] = {
      {"A1", {"ConvertFile", "To PAC", kCtl, kPac}},
      {"A2", {"ConvertFile", "To PRJ", kCtl, kPrj}},
      {"A3", {"Replace", "Filter", kCtl, kCtl, "CODES.TRN"}},
      {"A4", {"ConvertFile", "Copy", kCtl, kCtl}},
      {"B1", {"ConvertFile", "To CTL", kPac, kCtl}},
      {"B2", {"CoordConvert", "Batch", kPac, kCtl}},
      {"B3", {"Replace", "Bare filter", kPac, kPac}},
      {"C1", {"SinglePoint", "One point", kManual, kManual}}};
  for (const auto& [name, lines] : definitions) Definition(dir, name, lines);
  dir.write("TRNFiles/CODES.TRN", Ini("FE:TREE FE:OAK"));
  ctx.startup.defaultInputFolder = dir.file("data/");
  ctx.startup.defaultOutputFolder = dir.file("out/");
  ctx.startup.configurationFolder = dir.file("TRNFiles");
  std::filesystem::create_directories(dir.file("out"));
  return dir.write("data/job.ctl", kControl);
}

}  // namespace zv::test
