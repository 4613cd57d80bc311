/*
 * Builds the complete file as one string before anything is written, so the replacement gets
 * finished bytes and the layout can be checked without a door.
 */
#include "board/message_file.h"

#include "history/keep_version.h"
#include "platform/number_text.h"
#include "visit/caller.h"
#include "visit/door.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kRuleLength = 78;
constexpr std::size_t kHeaderNameWidth = 48;

}  // namespace

std::string FormatMessageFile(const MessageRecord& message, MessageForm form) {
  const bool edited = form == MessageForm::kEdited;
  std::string file;
  file += kCrLf;

  // The spaces depend on the name's length alone, so the FROM part drifts with
  // long names rather than being cut.
  std::string author = UpperCase(message.authorName);
  file += "|11";
  file += UpperCase(kProgName);
  file += " MESSAGE |15";
  file += message.slotId;
  // The sizes are unsigned, so without this test a name over 48 characters would wrap to a huge
  // count. A name of 16 gets 32 spaces; one of 48 or more gets none.
  if (author.size() < kHeaderNameWidth) file.append(kHeaderNameWidth - author.size(), ' ');
  file += "|11FROM: |15";
  file += author;
  file += kCrLf;

  file += "|13";
  file.append(kRuleLength, '\xCD');
  if (edited) file += "|15";
  file += kCrLf;

  for (const std::string& line : message.lines) {
    if (edited) {
      file += message.linePrefix;
      file += line;
      // Closes each edited line, so a colour code typed in the text does not run on into the next
      // line.
      file += "|16";
    } else {
      file += line;
    }
    file += kCrLf;
  }
  return file;
}

void WriteMessageFile(Door& door, const MessageRecord& message, MessageForm form) {
  ReplaceMessageFile(door.clock, door.config.versionsKept, message.slotId,
                     FormatMessageFile(message, form));
}

}  // namespace wallnote
