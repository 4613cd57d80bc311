/*
 * Runs FatalErrorHandler against a working line, a caller who hangs up in mid-message and a line
 * that is full. The first two use the fixture's devices, the last a real StdioLink over pipes, and
 * the error file shows whether the sysop's record survives a message that cannot be delivered.
 */
#include "door/fatal_error_handler.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "devices/poll_key_wait.h"
#include "devices/stdio_link.h"
#include "devices/tty_console.h"
#include "platform/clock.h"
#include "testing/door_fixture.h"
#include "testing/test_terminals.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

TEST(FatalErrorHandlerTest, ReportsAppendsAndClosesTheLine) {
  DoorTest t;
  FatalErrorHandler(t.devices.terminal, t.devices.link, 62, ErrorLocation::kUnknown);
  EXPECT_EQ(t.Sent(), "UNEXPECTED ERROR OCCURRED! Error 62 at location 0\r\n\r\n");
  EXPECT_EQ(t.devices.console.Row(0), "UNEXPECTED ERROR OCCURRED! Error 62 at location 0");
  EXPECT_EQ(ReadFileBytes(kErrorFile), "Error 62 at location 0\r\n");
  EXPECT_EQ(t.devices.link.closeCount(), 1);

  // A second error must be appended to the file, not replace the first.
  FatalErrorHandler(t.devices.terminal, t.devices.link, 53, ErrorLocation::kMessageRead);
  EXPECT_EQ(ReadFileBytes(kErrorFile), "Error 62 at location 0\r\nError 53 at location 5\r\n")
      << "oldest first";
}

TEST(FatalErrorHandlerTest, NeverThrows) {
  DoorTest t;
  t.devices.link.HangUpAfter(3);
  // A directory under the error file's name makes the append fail, so the message and the record
  // both fail in one call.
  std::filesystem::create_directory(kErrorFile);
  FatalErrorHandler(t.devices.terminal, t.devices.link, 57, ErrorLocation::kLinkIo);
  EXPECT_EQ(t.devices.link.sent(), "UNE");
}

// A caller who stopped reading: the handler's message waits for the full
// line only briefly, and the error line is written all the same.
TEST(FatalErrorHandlerTest, AFullLineNeitherHoldsNorStopsTheHandler) {
  // Without this, a write to a pipe whose reader has closed would end the whole test process
  // instead of returning an error.
  signal(SIGPIPE, SIG_IGN);
  ScopedTempDir dir;
  Pipe fromCaller;
  Pipe toCaller;
  // The pipe is cut to 4096 bytes so that the 4096 x's written below fill it completely.
  fcntl(toCaller.writeEnd(), F_SETPIPE_SZ, 4096);
  TtyConsole console{-1, -1};
  StdioLink link{fromCaller.readEnd(), toCaller.writeEnd()};
  PollKeyWait wait{console, link};
  Terminal terminal{link, console, wait};
  SystemClock clock;
  terminal.LimitWaits(clock, WaitLimits());
  WriteOrThrow(toCaller.writeEnd(), std::string(4096, 'x'));
  FatalErrorHandler(terminal, link, 61, ErrorLocation::kMessageWrite);
  EXPECT_EQ(ReadFileBytes(kErrorFile),
            "Error 61 at location " +
                std::to_string(static_cast<int>(ErrorLocation::kMessageWrite)) + "\r\n");
  EXPECT_EQ(ReadNow(toCaller.readEnd()), std::string(4096, 'x'));
}

}  // namespace
}  // namespace wallnote
