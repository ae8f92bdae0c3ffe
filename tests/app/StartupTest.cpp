// The start-up: command line, instance lock, and the program driven as another
// program drives it (command line, standard streams, exit status). The presets
// handed to the window: tests/scenarios/*.sh, which start the program with -s.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/AppContext.h"
#include "app/Startup.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/Executable.h"
#include "support/TempDir.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Each command line in the table is parsed and only its mode is compared. -t takes four or five
// bar-separated fields, and an empty routine field still counts, while six fields is a wrong
// count. -s takes five fields. An upper-case -S or a slash in place of the dash is an invalid
// argument, not a wrong count.
TEST(CommandLineTest, ModesFieldsAndTruthValues) {
  using M = StartMode;
  const std::pair<const char*, M> modes[] = {
      {"", M::Interactive},
      {"-t|ROUTE|in.ctl|out.pac", M::Unattended},
      {"-t|ROUTE|in.ctl|out.pac|C:/x.trn", M::Unattended},
      {"-t||tccin.tmp|tccout.tmp", M::Unattended},
      {"-t|ROUTE|in.ctl", M::WrongCount},
      {"-t|a|b|c|d|e", M::WrongCount},
      {"-s|True|/in/|/out/|JOB7", M::Preset},
      {"-s|True|/in/", M::WrongCount},
      {"-S|True|/in/|/out/|JOB7", M::InvalidArgument},
      {"/t|a|b|c", M::InvalidArgument},
  };
  // Streaming the line into the expectation names the failing entry when one of the table rows
  // breaks.
  for (const auto& [line, mode] : modes) EXPECT_EQ(ParseCommandLine(line).mode, mode) << line;
  // Blanks belong to the fields.
  EXPECT_EQ(ParseCommandLine("-t|My Route|in file.ctl|out.pac").fields[2], "in file.ctl");

  // "ok value" of each text; a text that is refused leaves the value alone.
  for (const auto& [text, expected] :
       {std::pair{"TRUE", "1 1"}, {"false", "1 0"}, {"-1", "1 1"}, {"0", "1 0"}, {"yes", "0 1"}}) {
    // The value starts as true, so a text that is refused and leaves it alone shows up as "0 1".
    bool v = true;
    const bool ok = ParseTruthValue(text, v);
    // The result is compared as "ok value". "-1" counts as true and "0" as false, like the words.
    // "yes" is refused, so it gives "0 1" because the value keeps its starting true.
    EXPECT_EQ(std::to_string(ok) + " " + std::to_string(v), expected) << text;
  }
}

// Drives RunProgram directly, with a scripted UI that records message boxes and a temporary folder
// as the application folder. Standard output is collected in out.
class RunProgramTest : public ::testing::Test {
 protected:
  int run(const std::string& args) {
    // A fresh context on each call, bound to the fixture's UI and folder, so the calls of one test
    // share only the recorded boxes.
    AppContext ctx(ui, dir.path());
    // The returned int is the exit status that the tests compare.
    return RunProgram(ctx, args, nullptr, out);
  }
  test::TempDir dir;
  ScriptedUi ui;
  std::ostringstream out;
};

// Every malformed command line ends with status 2 and a single information box. The preset's bad
// view field adds a second line, joined to the first by CR LF.
TEST_F(RunProgramTest, CommandLineErrorsShowTheirMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"-t|ROUTE|in.ctl", "Incorrect Number of Command Line Arguments."},
      {"-X|a", "Invalid Command Line Argument."},
      {"-s|maybe|/in/|/out/|JOB",
       "Invalid Command Line Argument.\r\nThe view field 'maybe' must be True, False or a number."},
  };
  for (const auto& [args, text] : cases) {
    EXPECT_EQ(run(args), 2) << args;
    // Boxes are rendered as icon letter, title and text, so the leading "I" is the information
    // icon.
    EXPECT_EQ(test::Take(ui), std::string("I VORN Zurevazidu: ") + text);
  }
}

// A lock held by the test itself stands in for a running instance. Even an unattended -t call is
// refused, with status 1.
TEST_F(RunProgramTest, SecondInstanceIsRefusedAlsoForUnattendedCalls) {
  InstanceLock first(dir.path());
  ASSERT_TRUE(first.acquired());
  EXPECT_EQ(run("-t|ROUTE|in.ctl|out.pac"), 1);
  // substr(1) drops the icon letter, so only the title and the text are checked.
  EXPECT_EQ(test::Take(ui).substr(1),
            " VORN Zurevazidu: An instance of VORN Zurevazidu is already running.");
}

// The lock is made with XDG_RUNTIME_DIR pointing at one folder. It is then probed from a second
// environment and through a symbolic link to the same application folder.
TEST_F(RunProgramTest, InstanceLockIsPrivateAndKeyedByUserAndFolderOnly) {
  test::TempDir runtimeA, runtimeB;
  // A link inside runtimeA that names dir, giving a second spelling of the locked folder.
  fs::create_directory_symlink(dir.path(), runtimeA.file("link"));
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", runtimeA.path().c_str(), 1);
  InstanceLock first(dir.path());
  ::setenv("XDG_RUNTIME_DIR", runtimeB.path().c_str(), 1);
  // Another environment or another name of the same folder finds the lock.
  InstanceLock second(runtimeA.file("link"));
  // A different folder gets its own lock even though the same environment is in effect.
  InstanceLock other(runtimeB.path());
  // The environment is restored before any expectation, so a failing check cannot leave the
  // variable changed for later tests.
  old ? ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(first.acquired());
  EXPECT_FALSE(second.acquired());
  EXPECT_TRUE(other.acquired());

  // The lock folder belongs to the user alone and is no link.
  int fd = OpenLockFolder();
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_uid, ::getuid());
  // Only the permission bits are kept by the mask, and they must allow the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::close(fd);
}

// The built program run from a private copy of its application folder.
class ExecutableTest : public ::testing::Test {
 protected:
  // Copies the built program and its definitions into app, and the samples into work. Runs can
  // then create and overwrite files without touching the shipped folder named by ZV_APP_DIR.
  ExecutableTest() {
    const std::string shipped = ZV_APP_DIR;
    fs::copy(shipped + "/zurevazidu", app.file("zurevazidu"));
    fs::copy(shipped + "/UTIFiles", app.file("UTIFiles"), fs::copy_options::recursive);
    fs::copy(shipped + "/samples", work.file("samples"), fs::copy_options::recursive);
  }
  RunResult run(const std::string& args, const std::string& input = "") {
    // The program is started with work as its current folder, so relative paths in the arguments
    // resolve there.
    return test::RunExecutable(work, work.path(), app.file("zurevazidu"), args, input);
  }
  RunResult toPac(const std::string& in, const std::string& out, const std::string& stdIn = "") {
    // The single quotes keep the whole bar-separated argument together as one word.
    return run("'-t|CTL2PAC|" + in + "|" + out + "'", stdIn);
  }
  test::TempDir app, work;
};

TEST_F(ExecutableTest, TranslatesWithRelativePathsAndAsksOnStandardInput) {
  RunResult r = toPac("samples/sample.ctl", "job.pac");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string pac = ReadFile(work.file("job.pac"));
  // The PAC output must contain these CR LF-separated records.
  EXPECT_NE(pac.find("\r\nAC:PD\r\nPN:CP100\r\nYY:"), std::string::npos) << pac;

  // An existing output turns the next run into an overwrite question. With no answer on standard
  // input it is refused with status 1, and the question goes to standard error.
  work.write("job.pac", "keep me\r\n");
  RunResult no = toPac("samples/sample.ctl", "job.pac");
  EXPECT_EQ(no.status, 1);
  EXPECT_EQ(no.err,
            "none: VORN Zurevazidu\nThe specified output file 'job.pac' already exists."
            "  Overwrite it?\n\n[Yes/No]? ");
  EXPECT_EQ(ReadFile(work.file("job.pac")), "keep me\r\n");
  // Answering "y" on standard input overwrites the file, and the result equals the first run's
  // output byte for byte.
  EXPECT_EQ(toPac("samples/sample.ctl", "job.pac", "y\n").status, 0);
  EXPECT_EQ(ReadFile(work.file("job.pac")), pac);
}

// With -t given as a word of its own, the first bar field is not the bare -t once the words are
// joined. The call is refused as an invalid argument with status 2.
TEST_F(ExecutableTest, ArgumentsSplitAtBarsAfterJoiningWords) {
  RunResult r = run("-t '|CTL2PAC|samples/sample.ctl|job.pac'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "information: VORN Zurevazidu\nInvalid Command Line Argument.\n\n");
  // --version prints the program name on standard output and exits with 0.
  RunResult version = run("--version");
  EXPECT_TRUE(version.status == 0 && version.out.starts_with("VORN Zurevazidu ")) << version.out;
}

// UTF-16 input is refused by name; nothing is written. (Outputs that are no
// regular files: TextIoTest.OnlyRegularFilesAreReplaced.)
TEST_F(ExecutableTest, Utf16InputIsRefused) {
  // FF FE is the little-endian UTF-16 byte order mark. Each ASCII character is then followed by a
  // zero byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("PN:1\r\nFE:TREE\r\n")) utf16 += std::string{c, '\0'};
  work.write("wide.ctl", utf16);
  work.write("wide.trn", utf16);
  // The definition's configuration is a bare name: it is found in the current folder.
  work.write("FEATCODES.TRN", ReadFile(std::string(ZV_APP_DIR) + "/TRNFiles/FEATCODES.TRN"));
  const std::string refusal = "exclamation: Unsupported Text Encoding\nThe file '";
  const std::pair<std::string, std::string> cases[] = {
      {"'-t|CTL2PAC|wide.ctl|out.pac'", refusal + "wide.ctl' is UTF-16"},
      {"'-t|REPLCTL|samples/sample.ctl|out.pac|wide.trn'", refusal + "wide.trn' is UTF-16"},
  };
  for (const auto& [args, message] : cases) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
    // The refused run must not leave even an empty out.pac behind.
    EXPECT_FALSE(fs::exists(work.file("out.pac")));
  }
}

}  // namespace
}  // namespace zv
