#include "visit/rlogin_handshake.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

using namespace std::string_literals;

// Feeds the bytes in pieces of the given size and returns how many were
// taken in all.
std::size_t FeedInPieces(RloginHandshakeReader& reader, const std::string& bytes,
                         std::size_t piece) {
  std::size_t taken = 0;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::string_view part = std::string_view(bytes).substr(at, piece);
    const std::size_t used = reader.Feed(part);
    taken += used;
    if (used < part.size()) break;
  }
  return taken;
}

TEST(RloginHandshakeTest, ReadsTheFormsSendersUseHoweverSplit) {
  struct Case {
    std::string bytes;
    RloginHandshake expected;
  };
  const Case cases[] = {
      // Password first, then the user (a BBS's RLogin gate).
      {"\0pw\0mary\0ansi-bbs/38400\0"s, {"pw", "mary", "ansi-bbs", "38400"}},
      // The tag and the user as the server name, a bare terminal type.
      {"\0\0[LKS]mary\0ansi\0"s, {"", "[LKS]mary", "ansi", ""}},
      {"\0mary\0mary\0xterm/\0"s, {"mary", "mary", "xterm", ""}},
      {"\0\0\0\0"s, {"", "", "", ""}},
      {"\0a\0b\0vt100/9600/x\0"s, {"a", "b", "vt100", "9600/x"}},
      {"\0"s + std::string(128, 'u') + "\0\0ansi\0"s, {std::string(128, 'u'), "", "ansi", ""}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{5}, c.bytes.size()}) {
      RloginHandshakeReader reader;
      // What follows the handshake belongs to the session.
      EXPECT_EQ(FeedInPieces(reader, c.bytes + "keys", piece), c.bytes.size()) << piece;
      ASSERT_TRUE(reader.Finished());
      EXPECT_FALSE(reader.refusal());
      EXPECT_EQ(reader.handshake().clientUser, c.expected.clientUser);
      EXPECT_EQ(reader.handshake().serverUser, c.expected.serverUser);
      EXPECT_EQ(reader.handshake().terminalType, c.expected.terminalType);
      EXPECT_EQ(reader.handshake().terminalSpeed, c.expected.terminalSpeed);
    }
  }
}

TEST(RloginHandshakeTest, RefusesWhatNoRloginClientSends) {
  struct Case {
    std::string bytes;
    std::size_t taken;  // up to the byte that made it wrong
    std::string refusal;
  };
  const Case cases[] = {
      {"GET / HTTP/1.0\r\n", 1, "the handshake does not start with an empty string"},
      {"\xff\xfd\x18"s, 1, "the handshake does not start with an empty string"},
      {"\0"s + std::string(129, 'u') + "\0"s, 130, "a handshake string is longer than 128 bytes"},
      {"\0\0\0"s + std::string(200, 't'), 132, "a handshake string is longer than 128 bytes"},
  };
  for (const Case& c : cases) {
    RloginHandshakeReader reader;
    EXPECT_EQ(FeedInPieces(reader, c.bytes, 3), c.taken) << c.bytes;
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(reader.refusal().value_or(""), c.refusal) << c.bytes;
  }
}

TEST(RloginHandshakeTest, IsUnderWayUntilTheFourthString) {
  RloginHandshakeReader reader;
  EXPECT_EQ(reader.Feed("\0pw\0mary\0ansi"s), 13u);
  EXPECT_FALSE(reader.Finished());
  EXPECT_FALSE(reader.refusal());
  EXPECT_EQ(reader.Feed(""), 0u);
  EXPECT_FALSE(reader.Finished());
  EXPECT_EQ(reader.Feed("\0"s), 1u);
  EXPECT_TRUE(reader.Finished());
  // Nothing more is taken once it is whole.
  EXPECT_EQ(reader.Feed("\0\0"s), 0u);
}

}  // namespace
}  // namespace wallnote
