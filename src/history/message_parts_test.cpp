/*
 * Checks the line splitting and the picking of author and first body line, on a full message and
 * on short or empty input.
 */
#include "history/message_parts.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

// The empty first line puts the header at index 1, the rule at 2 and the body at 3.
const char kMessage[] =
    "\r\n"
    "|11WALLNOTE 1.0R MESSAGE |155                                      |11FROM: |15JOHN SMITH\r\n"
    "|13\xCD\xCD\xCD|15\r\n"
    "|15|12Hello|16\r\n"
    "|15second|16\r\n";

TEST(MessagePartsTest, AuthorAndFirstBodyLine) {
  EXPECT_EQ(MessageAuthor(kMessage), "JOHN SMITH");
  EXPECT_EQ(FirstBodyLine(kMessage), "|15|12Hello|16");
  EXPECT_EQ(MessageAuthor("\r\n|11NO HEADER HERE\r\n"), "");
  EXPECT_EQ(FirstBodyLine("\r\nheader\r\nrule\r\n"), "");
  EXPECT_EQ(MessageAuthor(""), "");
}

TEST(MessagePartsTest, LinesEndAtLfOrCrLfAndCtrlZEndsTheText) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(MessageLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
  EXPECT_EQ(MessageLines("\r\n\r\n"), (Lines{"", ""}));
  // The literal is split so that the hex escape ends at 1A and does not take in the c.
  EXPECT_EQ(MessageLines("a\r\nb\x1A"
                         "c\r\nd\r\n"),
            (Lines{"a", "b"}));
  EXPECT_EQ(MessageLines(""), Lines{});
}

}  // namespace
}  // namespace wallnote
