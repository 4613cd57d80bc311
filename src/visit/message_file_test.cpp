/*
 * Pins the message file format byte for byte and then checks that the readers agree with it. The
 * writing tests compare whole outputs with text built by Header, the reading tests use a
 * handwritten file and small fragments, and the last test feeds the writer's output to the
 * readers.
 */
#include "visit/message_file.h"

#include <gtest/gtest.h>

#include "testing/board_files.h"

namespace wallnote {
namespace {

// Takes the number of spaces from the test instead of working it out, so the padding rule is
// checked against plain numbers.
std::string Header(char id, const std::string& author, std::size_t spaces) {
  return "|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, id) + std::string(spaces, ' ') +
         "|11FROM: |15" + author + "\r\n";
}

TEST(MessageFileTest, HeaderSpacingDependsOnTheNameAlone) {
  struct Case {
    std::size_t nameLength;
    std::size_t spaces;
  };
  // The name and its padding add up to 48 until the name reaches that length; from there on the
  // padding stays at 0.
  const Case cases[] = {{10, 38}, {1, 47}, {47, 1}, {48, 0}, {60, 0}, {0, 48}};
  for (const Case& c : cases) {
    std::string name(c.nameLength, 'N');
    MessageRecord message{'7', name, {"x"}, "|15"};
    std::string file = FormatMessageFile(message, MessageForm::kEdited);
    // Skips the CR LF of the empty first line, then takes everything up to and including the CR LF
    // that ends the header.
    EXPECT_EQ(file.substr(2, file.find("\r\n", 2) + 2 - 2), Header('7', name, c.spaces))
        << c.nameLength;
  }
}

TEST(MessageFileTest, EditedFormWrapsEveryLine) {
  MessageRecord message{'5', "John Smith", {"|12Hello", "world"}, "|15"};
  EXPECT_EQ(FormatMessageFile(message, MessageForm::kEdited),
            "\r\n" + Header('5', "JOHN SMITH", 38) + "|13" + kRule + "|15\r\n" +
                "|15|12Hello|16\r\n|15world|16\r\n");
  // With an empty prefix the "|16" after each line and the "|15" after the rule still appear.
  message.linePrefix = "";
  EXPECT_TRUE(FormatMessageFile(message, MessageForm::kEdited)
                  .ends_with("|15\r\n|12Hello|16\r\nworld|16\r\n"));
}

TEST(MessageFileTest, InitialFormCopiesLinesAsSupplied) {
  // The initial form does not use the prefix, so "ignored" must not show up in the output. The
  // 16-byte name leaves 48 - 16 = 32 spaces.
  MessageRecord message{'A', "The Lakeside BBS", {"  |12Now", ""}, "ignored"};
  EXPECT_EQ(
      FormatMessageFile(message, MessageForm::kInitial),
      "\r\n" + Header('A', "THE LAKESIDE BBS", 32) + "|13" + kRule + "\r\n" + "  |12Now\r\n\r\n");
  message.lines.clear();
  EXPECT_EQ(FormatMessageFile(message, MessageForm::kInitial),
            "\r\n" + Header('A', "THE LAKESIDE BBS", 32) + "|13" + kRule + "\r\n");
}

// The rule here is only three bytes long, since the readers go by line position and not by the
// rule's length.
const char kMessage[] =
    "\r\n"
    "|11WALLNOTE 1.0R MESSAGE |155                                      |11FROM: |15JOHN SMITH\r\n"
    "|13\xCD\xCD\xCD|15\r\n"
    "|15|12Hello|16\r\n"
    "|15second|16\r\n";

TEST(MessageFileTest, AuthorAndFirstBodyLine) {
  EXPECT_EQ(MessageAuthor(kMessage), "JOHN SMITH");
  EXPECT_EQ(FirstBodyLine(kMessage), "|15|12Hello|16");
  EXPECT_EQ(MessageAuthor("\r\n|11NO HEADER HERE\r\n"), "");
  EXPECT_EQ(FirstBodyLine("\r\nheader\r\nrule\r\n"), "");
  EXPECT_EQ(MessageAuthor(""), "");
}

TEST(MessageFileTest, LinesEndAtLfOrCrLfAndCtrlZEndsTheText) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(MessageLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
  EXPECT_EQ(MessageLines("\r\n\r\n"), (Lines{"", ""}));
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // \x1A escape. "b" has no line end before the Ctrl-Z and still counts as a line.
  EXPECT_EQ(MessageLines("a\r\nb\x1A"
                         "c\r\nd\r\n"),
            (Lines{"a", "b"}));
  EXPECT_EQ(MessageLines(""), Lines{});
}

// What the read side takes back from what the write side wrote, for both
// forms and a name long enough to push the FROM part out.
TEST(MessageFileTest, ReadsBackWhatItWrites) {
  const std::string longName(60, 'n');
  const std::pair<std::string, std::string> names[] = {{"Jane Doe", "JANE DOE"},
                                                       {longName, std::string(60, 'N')}};
  for (const MessageForm form : {MessageForm::kEdited, MessageForm::kInitial}) {
    for (const auto& [name, stored] : names) {
      const MessageRecord message{'Q', name, {"|12first", "second"}, "|15"};
      const std::string file = FormatMessageFile(message, form);
      EXPECT_EQ(MessageAuthor(file), stored);
      EXPECT_EQ(FirstBodyLine(file), form == MessageForm::kEdited ? "|15|12first|16" : "|12first");
      // Empty line, header, rule and two body lines; the final CR LF adds no sixth.
      EXPECT_EQ(MessageLines(file).size(), 5U);
    }
  }
}

}  // namespace
}  // namespace wallnote
