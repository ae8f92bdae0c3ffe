/*
 * Backs the test folder: the constructor makes a unique folder under the system temporary path,
 * write creates any parent folders before writing bytes unchanged, copy passes each named file
 * through ReadFile into write, and the destructor removes the whole tree.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
  std::string full = file(name);
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary);
  out << text;
  return full;
}

void TempDir::copy(const std::string& folder, const std::vector<std::string>& names) const {
  for (const std::string& name : names) write(name, ReadFile(folder + "/" + name));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::string Ini(const std::string& lines) {
  std::string text;
  for (char c : lines) c == '|' ? text.append("\r\n") : text.append(1, c);
  // Even an empty string yields one CR LF: Ini("") is "\r\n".
  return text.append("\r\n");
}

}  // namespace zv::test
