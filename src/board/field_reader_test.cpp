/*
 * Checks the splitting rules by writing bytes to a real file and draining a reader over it until
 * it reports the end, so line reading and field splitting are tested together.
 */
#include "board/field_reader.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace wallnote {
namespace {

std::vector<std::string> Fields(std::string_view bytes) {
  WriteFileBytes("fields", bytes);
  FieldReader reader("fields", ErrorLocation::kTemplateRead);
  std::vector<std::string> fields;
  std::string field;
  while (reader.Next(field)) fields.push_back(field);
  return fields;
}

TEST(FieldReaderTest, SplitsAtCommasAndLineEnds) {
  // Fields writes to a relative name, so the directory is set up before the first call.
  ScopedTempDir dir;
  using V = std::vector<std::string>;
  struct Case {
    const char* bytes;
    V fields;
  };
  // An empty field counts between commas and after a last comma, so "a,\n" gives two fields, while
  // blank lines give none.
  const Case cases[] = {
      {"Hello, world\r\n", V{"Hello", "world"}},
      {"\"Hello, world\"\r\n", V{"Hello, world"}},
      {"", V{}},
      {"\r\n\r\n  \r\n", V{}},
      {"a,,b\n", V{"a", "", "b"}},
      {"a,\n", V{"a", ""}},
      {"  |12Centred text  ,x\r\n", V{"|12Centred text", "x"}},
      {"\"  kept blanks  \"\r\n", V{"  kept blanks  "}},
      {"\"open quote, to the end\r\nnext\r\n", V{"open quote, to the end", "next"}},
      {"\"q\"junk,after\r\n", V{"q", "after"}},
      {"RAINBOW,09,11\r\n13\r\nFIRE,04\r\n", V{"RAINBOW", "09", "11", "13", "FIRE", "04"}},
      {"last line without end", V{"last line without end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fields(c.bytes), c.fields) << c.bytes;
}

}  // namespace
}  // namespace wallnote
