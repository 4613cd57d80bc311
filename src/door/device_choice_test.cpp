#include "door/device_choice.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

using Link = DeviceChoice::LinkKind;
using Con = DeviceChoice::ConsoleKind;

TEST(DeviceChoiceTest, PortAndSettingsChooseTheDevices) {
  struct Case {
    int port;
    DeviceSettings settings;
    DeviceChoice expected;
  };
  const Case cases[] = {
      {0, {}, {Link::kLocal, "", Con::kStdio, ""}},
      {0, {"stdio", std::nullopt}, {Link::kLocal, "", Con::kStdio, ""}},
      {0, {std::nullopt, "/dev/pts/9"}, {Link::kLocal, "", Con::kDevice, "/dev/pts/9"}},
      {1, {}, {Link::kSerial, "/dev/ttyS0", Con::kStdio, ""}},
      {4, {}, {Link::kSerial, "/dev/ttyS3", Con::kStdio, ""}},
      {2, {"/dev/ttyUSB0", std::nullopt}, {Link::kSerial, "/dev/ttyUSB0", Con::kStdio, ""}},
      {10, {"stdio", std::nullopt}, {Link::kStdio, "", Con::kStderr, ""}},
      {1, {"stdio", "/dev/pts/3"}, {Link::kStdio, "", Con::kDevice, "/dev/pts/3"}},
      {-3, {}, {Link::kLocal, "", Con::kStdio, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseDevices(c.port, c.settings), c.expected) << c.port;
}

TEST(DeviceChoiceTest, EarlyConsoleAvoidsTheCallersStdio) {
  EXPECT_EQ(ChooseEarlyDevices({}).console, Con::kStdio);
  EXPECT_EQ(ChooseEarlyDevices({"stdio", std::nullopt}).console, Con::kStderr);
  EXPECT_EQ(ChooseEarlyDevices({"stdio", "/dev/tty1"}).console, Con::kDevice);
  EXPECT_EQ(ChooseEarlyDevices({"stdio", "/dev/tty1"}).link, Link::kLocal);
}

}  // namespace
}  // namespace wallnote
