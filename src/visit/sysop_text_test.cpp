#include "visit/sysop_text.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace wallnote {
namespace {

TEST(SysopTextTest, Utf8BecomesCodePage437AndAnythingElseStaysAsIs) {
  struct Case {
    const char* bytes;
    const char* cp437;
  };
  const Case cases[] = {
      {"plain ASCII |12", "plain ASCII |12"},
      {"caf\xC3\xA9 \xE2\x95\x90", "caf\x82 \xCD"},  // é and ═ written in UTF-8
      {"caf\x82 \xCD", "caf\x82 \xCD"},              // the same written in code page 437
      {"\xE2\x82\xAC uro", "? uro"},                 // € has no code page 437 byte
      {"\xC3\xA9 then \xE9", "\xC3\xA9 then \xE9"},  // one stray byte: all as it is
      {"\xC0\xAF", "\xC0\xAF"},                      // an overlong form is not UTF-8
      {"\xED\xA0\x80", "\xED\xA0\x80"},              // nor is a surrogate
      {"cut \xE2\x95", "cut \xE2\x95"},              // nor a sequence cut short
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SysopTextToCp437(c.bytes), c.cp437) << c.bytes;
}

TEST(SysopTextTest, FileIsReadByOneRuleForAllItsLines) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"caf\xC3\xA9\r\n\xE2\x95\x90\n", {"caf\x82", "\xCD"}},
      // The second line is not UTF-8, so the first is code page 437 too.
      {"caf\xC3\xA9\r\n\xE9t\xE9\r\n", {"caf\xC3\xA9", "\xE9t\xE9"}},
      {"a\nb\x1A\xFF\n", {"a", "b"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteFileBytes("wallnote.bbs", c.bytes);
    EXPECT_EQ(ReadSysopTextFile("wallnote.bbs", ErrorLocation::kUnknown), c.lines) << c.bytes;
  }
  ScopedTempDir dir;
  EXPECT_EQ(ReadSysopTextFile("wallnote.bbs", ErrorLocation::kUnknown), std::nullopt);
}

}  // namespace
}  // namespace wallnote
