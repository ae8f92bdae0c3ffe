#pragma once
// The built program run as another program runs it: console boxes, standard
// streams kept in files, and the exit status.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace zv::test {

struct RunResult {
  int status;  // -1 when the program did not exit
  std::string out, err;
};

// Runs `program args` in `folder` with `input` on its standard input; the
// streams pass through files in `scratch`.
inline RunResult RunExecutable(const TempDir& scratch, const std::string& folder,
                               const std::string& program, const std::string& args,
                               const std::string& input = "") {
  const std::string in = scratch.write(".stdin", input);
  const std::string cmd = "cd '" + folder + "' && ZUREVAZIDU_UI=console '" + program + "' " + args +
                          " <'" + in + "' >'" + scratch.file(".stdout") + "' 2>'" +
                          scratch.file(".stderr") + "'";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(scratch.file(".stdout")),
          ReadFile(scratch.file(".stderr"))};
}

}  // namespace zv::test
