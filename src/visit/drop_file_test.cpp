#include "visit/drop_file.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

TEST(DropFileTest, ReadsLfAndCrLfFilesAndIgnoresLinesPastTwelve) {
  ScopedTempDir dir;
  WriteFileBytes("crlf.def",
                 "lakeside bbs\r\nS\r\nY\r\nCOM1\r\n115200 BAUD,N,8,1\r\n0\r\nJane\r\nDoe\r\n"
                 "Town\r\n1\r\n255\r\n90\r\nextra\r\n");
  WriteFileBytes("lf.def",
                 "lakeside bbs\nS\nY\nCOM10\n38400 BAUD,N,8,1\n0\nJane\nDoe\nTown\n0\n30\n");
  Caller crlf = ReadDropFile("crlf.def");
  EXPECT_EQ(crlf.bbsName, "Lakeside BBS");
  EXPECT_EQ(crlf.callerName, "Jane Doe");
  EXPECT_EQ(crlf.baudRate, 115200);
  EXPECT_EQ(crlf.securityLevel, 255);
  EXPECT_EQ(crlf.timeLeftMinutes, 90);
  Caller lf = ReadDropFile("lf.def");
  EXPECT_EQ(lf.comPort, 10);
  EXPECT_EQ(lf.baudRate, 38400);
  EXPECT_EQ(lf.graphicsMode, 0);
  EXPECT_EQ(lf.securityLevel, 30);
  EXPECT_EQ(lf.timeLeftMinutes, 0);
}

TEST(DropFileTest, TenLinesIsInputPastEnd) {
  ScopedTempDir dir;
  WriteFileBytes("short.def", "B\nS\nY\nCOM1\n2400 BAUD,N,8,1\n0\nJ\nD\nT\n1\n");
  try {
    ReadDropFile("short.def");
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 62);
    EXPECT_EQ(error.location(), ErrorLocation::kDropFile);
  }
}

}  // namespace
}  // namespace wallnote
