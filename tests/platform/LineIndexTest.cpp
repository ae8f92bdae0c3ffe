/*
 * Tests LineIndex and MappedFile. LineIndex splits a text into lines, either in one pass or over
 * repeated build(step) calls, each of which returns false until the whole text is scanned. The
 * index then answers line counts, line text, line starts, the longest line and which line holds a
 * byte offset. MappedFile opens a file's bytes and keeps an error text when opening fails.
 */
#include <gtest/gtest.h>

#include "platform/LineIndex.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// Copies every line out through lineCount() and line(i), so a whole index can be compared with one
// expected vector.
std::vector<std::string> Lines(const LineIndex& index) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < index.lineCount(); ++i) lines.emplace_back(index.line(i));
  return lines;
}

TEST(LineIndexTest, LineEndsInOneGoAndInSmallSteps) {
  const std::string longLine(100'000, 'x');
  // CR LF, a lone LF and a lone CR each end one line. A final line end adds no empty line after
  // it, so "\n" gives one empty line and "" gives none.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a\r\nbc\r\n", {"a", "bc"}},
      {"a\nbc", {"a", "bc"}},  // no end on the last line
      {"a\rb\r\n\r\nc\n\n", {"a", "b", "", "c", ""}},
      {"\n", {""}},
      {"AC:OS\r\n" + longLine + "\r\nPN:1", {"AC:OS", longLine, "PN:1"}},
  };
  for (const auto& [text, expected] : cases) {
    // A step of 1, a step of 3 and a step larger than any case text must all give the same lines.
    for (size_t step : {size_t{1}, size_t{3}, size_t{1} << 20}) {
      LineIndex index(text);
      size_t calls = 0;
      while (!index.build(step)) ++calls;
      EXPECT_EQ(Lines(index), expected) << text.substr(0, 20) << " step " << step;
      EXPECT_EQ(index.scanned(), text.size());
      // With a step of 1, any text of two or more lines must need more than one build call.
      EXPECT_TRUE(step > 1 || expected.size() < 2 || calls > 0);
    }
  }

  const std::string text = "AC:OS\r\n" + longLine + "\r\nPN:1";
  LineIndex index(text);
  index.build();
  EXPECT_EQ(index.longestLine(), longLine.size());
  // The text is 7 + 100000 + 2 + 4 = 100013 bytes, so "PN:1" starts at 100009.
  EXPECT_EQ(index.lineStart(2), text.size() - 4);
  for (auto [offset, line] : {std::pair{0, 0}, {5, 0}, {6, 0}, {7, 1}, {100'008, 1}, {100'009, 2}})
    EXPECT_EQ(index.lineAt(static_cast<size_t>(offset)), static_cast<size_t>(line)) << offset;
}

TEST(LineIndexTest, MapsFilesAndSaysWhyNot) {
  test::TempDir dir;
  MappedFile file;
  ASSERT_TRUE(file.open(dir.write("a.txt", "PN:1\r\nPN:2")));
  EXPECT_EQ(file.bytes(), "PN:1\r\nPN:2");
  ASSERT_TRUE(file.open(dir.write("empty.txt", "")));
  EXPECT_TRUE(file.bytes().empty());
  EXPECT_FALSE(file.open(dir.file("gone.txt")));
  EXPECT_FALSE(file.error().empty());
  // A directory is refused as well.
  EXPECT_FALSE(file.open(dir.path()));
}

}  // namespace
}  // namespace zv
