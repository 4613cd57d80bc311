#include "door/fatal_error_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/door_fixture.h"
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

  FatalErrorHandler(t.devices.terminal, t.devices.link, 53, ErrorLocation::kMessageRead);
  EXPECT_EQ(ReadFileBytes(kErrorFile), "Error 62 at location 0\r\nError 53 at location 5\r\n")
      << "oldest first";
}

TEST(FatalErrorHandlerTest, NeverThrows) {
  DoorTest t;
  t.devices.link.HangUpAfter(3);
  std::filesystem::create_directory(kErrorFile);
  FatalErrorHandler(t.devices.terminal, t.devices.link, 57, ErrorLocation::kLinkIo);
  EXPECT_EQ(t.devices.link.sent(), "UNE");
}

}  // namespace
}  // namespace wallnote
