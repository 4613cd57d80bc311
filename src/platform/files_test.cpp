/*
 * Tests the readers and probes on real files in a temporary folder, chiefly the edges of line
 * splitting: missing line ends, Ctrl-Z, lines longer than a piece and a CR LF cut in two. Most
 * failures are compared as text, which pins both the error number and the location.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fakes.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

std::vector<std::string> AllLines(const std::string& name) {
  LineReader reader(name, ErrorLocation::kUnknown);
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

// A last line without a line end counts, an empty file has no lines, and a lone CR LF is one empty
// line.
TEST(LineReaderTest, AcceptsCrLfAndLfLineEnds) {
  ScopedTempDir dir;
  WriteFileBytes("a", "one\r\ntwo\nthree\r\n\r\nlast");
  EXPECT_EQ(AllLines("a"), (std::vector<std::string>{"one", "two", "three", "", "last"}));
  WriteFileBytes("b", "");
  EXPECT_TRUE(AllLines("b").empty());
  WriteFileBytes("c", "\r\n");
  EXPECT_EQ(AllLines("c"), (std::vector<std::string>{""}));
}

TEST(LineReaderTest, CtrlZEndsTheText) {
  ScopedTempDir dir;
  // Ctrl-Z comes right after a line end here, so no empty third line may appear; in the second
  // file it cuts a line short.
  WriteFileBytes("art.ans", "\x1b[1mart\r\nlast\r\n\x1ASAUCE00 record\r\nmore");
  EXPECT_EQ(AllLines("art.ans"), (std::vector<std::string>{"\x1b[1mart", "last"}));
  WriteFileBytes("mid", "one\x1Atwo\r\nthree\r\n");
  EXPECT_EQ(AllLines("mid"), (std::vector<std::string>{"one"}));
}

TEST(LineReaderTest, ReadsLinesLongerThanItsBuffer) {
  ScopedTempDir dir;
  // Next must join four pieces: three of 65536 bytes and one of 3392.
  std::string longLine(200000, 'x');
  WriteFileBytes("long", longLine + "\r\nnext\r\n");
  EXPECT_EQ(AllLines("long"), (std::vector<std::string>{longLine, "next"}));
}

TEST(LineReaderTest, ReadingPastTheEndIsInputPastEnd) {
  ScopedTempDir dir;
  WriteFileBytes("short", "only\r\n");
  LineReader reader("short", ErrorLocation::kDropFile);
  EXPECT_EQ(reader.Required(), "only");
  EXPECT_EQ(FatalErrorText([&] { reader.Required(); }), "Error 62 at location 1");
}

TEST(LineReaderTest, MissingFileIsFileNotFound) {
  ScopedTempDir dir;
  EXPECT_EQ(FatalErrorText([] { LineReader reader("nothing", ErrorLocation::kMessageRead); }),
            "Error 53 at location 5");
}

TEST(FileExistsTest, OnlyReadableRegularFilesExist) {
  ScopedTempDir dir;
  WriteFileBytes("there", "x");
  // A folder can be opened for reading, so it is the regular-file test that makes FileExists say
  // no.
  std::filesystem::create_directory("folder");
  EXPECT_TRUE(FileExists("there"));
  EXPECT_FALSE(FileExists("missing"));
  EXPECT_FALSE(FileExists("folder"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(PathExists("folder"));
  EXPECT_FALSE(PathExists("missing"));
}

TEST(LineReaderTest, GivesLongLinesInPiecesThatMakeTheLine) {
  ScopedTempDir dir;
  const std::size_t piece = LineReader::kPieceSize;
  // A CR LF that the piece size cuts in two still ends the line.
  const std::string cut(piece - 1, 'a');
  // A line of exactly one piece comes as that piece with lineEnds false, then an empty piece with
  // lineEnds true; the line of d, closed by Ctrl-Z, does the same.
  const std::string exact(piece, 'b');
  const std::string twoAndSome = std::string(2 * piece + 5, 'c');
  WriteFileBytes("long", cut + "\r\n" + exact + "\r\n" + twoAndSome + "\r\nend\r\n" +
                             std::string(piece, 'd') + "\x1A" + "after");
  LineReader reader("long", ErrorLocation::kUnknown);
  std::vector<std::string> lines;
  std::string line;
  std::string pieceText;
  bool lineEnds = false;
  while (reader.NextPiece(pieceText, lineEnds)) {
    EXPECT_LE(pieceText.size(), piece);
    line += pieceText;
    if (!lineEnds) continue;
    lines.push_back(line);
    line.clear();
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{cut, exact, twoAndSome, "end", std::string(piece, 'd')}));
}

TEST(LineReaderTest, DataFilesAreNeverReadThroughALinkNorWaitedFor) {
  ScopedTempDir dir;
  WriteFileBytes("private", "secret\r\n");
  std::filesystem::create_symlink("private", "wallnote.an5");
  ASSERT_EQ(::mkfifo("wallnote.an6", 0600), 0);
  std::filesystem::create_directory("wallnote.an7");
  // The link fails in open with ELOOP, while the FIFO and the folder open and then fail the
  // regular-file test. A 76 for the link would mean ELOOP had gone through ErrorCodeFromErrno.
  for (const char* name : {"wallnote.an5", "wallnote.an6", "wallnote.an7"}) {
    EXPECT_EQ(FatalErrorText(
                  [&] { LineReader reader(name, ErrorLocation::kMessageRead, Links::kRefused); }),
              "Error 75 at location 5")
        << name;
  }
  // The sysop's own files may be links, but a FIFO is refused there too.
  EXPECT_EQ(AllLines("wallnote.an5"), (std::vector<std::string>{"secret"}));
  EXPECT_THROW(LineReader("wallnote.an6", ErrorLocation::kHelpFile), FatalError);
}

}  // namespace
}  // namespace wallnote
