/*
 * Saves one message over an existing file and checks both results on disk: the slot's file holds
 * exactly the formatted bytes, and history/ holds them as well as the content they replaced.
 */
#include "board/write_message_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "testing/door_fixture.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

TEST(WriteMessageFileTest, ReplacesTheSlotsFileAndKeepsBothVersions) {
  DoorTest test;
  Door& door = test.MakeDoor();
  const std::string old = "old message that was much longer than the new one";
  // Written directly, not through a save, so only the save under test can have put this content
  // into history/.
  WriteFileBytes("wallnote.anZ", old);
  MessageRecord message{'Z', "Sysop", {"hi"}, "|03"};
  WriteMessageFile(door, message, MessageForm::kEdited, VersionKind::kEdit);
  const std::string written = FormatMessageFile(message, MessageForm::kEdited);
  EXPECT_EQ(ReadFileBytes("wallnote.anZ"), written);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator("history")) {
    // The versions, not the slot's index beside them.
    if (entry.path().filename().string().starts_with("wallnote.an")) {
      kept.push_back(ReadFileBytes(entry.path().string()));
    }
  }
  // Directory order is unspecified, so the contents are sorted before comparing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{written, old}));
}

}  // namespace
}  // namespace wallnote
