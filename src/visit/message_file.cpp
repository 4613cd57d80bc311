/*
 * Builds the bytes of a message file and takes the author and the first body line back out of such
 * bytes. Both readers go through MessageLines and then pick a line by its fixed position, so
 * adding or moving a line in FormatMessageFile means changing the line indexes here too.
 */
#include "visit/message_file.h"

#include "platform/number_text.h"
#include "terminal/pipe_colours.h"
#include "visit/caller.h"

namespace wallnote {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kRuleLength = 78;
constexpr std::size_t kHeaderNameWidth = 48;
constexpr std::size_t kHeaderLine = 1;
// Counted from 0: the empty line is 0, the header 1, the rule 2.
constexpr std::size_t kFirstBodyLine = 3;
constexpr std::string_view kFrom = "FROM: ";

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
  // A 10-byte name gets 38 spaces and a 48-byte name none. The test also keeps the unsigned
  // subtraction from wrapping for longer names.
  if (author.size() < kHeaderNameWidth) file.append(kHeaderNameWidth - author.size(), ' ');
  file += "|11";
  file += kFrom;
  file += "|15";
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
      file += "|16";
    } else {
      file += line;
    }
    file += kCrLf;
  }
  return file;
}

std::vector<std::string> MessageLines(std::string_view file) {
  const std::size_t endOfText = file.find('\x1A');
  if (endOfText != std::string_view::npos) file = file.substr(0, endOfText);
  std::vector<std::string> lines;
  // Text that ends in LF leaves nothing over, so no extra empty line is added; a last line without
  // LF is still kept.
  while (!file.empty()) {
    const std::size_t lf = file.find('\n');
    std::string_view line = file.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    file.remove_prefix(lf + 1);
  }
  return lines;
}

std::string MessageAuthor(std::string_view file) {
  const std::vector<std::string> lines = MessageLines(file);
  if (lines.size() <= kHeaderLine) return "";
  // The codes must go first: the file holds "FROM: |15" before the name, and with the code removed
  // the name follows the label directly.
  const std::string shown = PlainText(lines[kHeaderLine]);
  const std::size_t from = shown.find(kFrom);
  if (from == std::string::npos) return "";
  return shown.substr(from + kFrom.size());
}

std::string FirstBodyLine(std::string_view file) {
  const std::vector<std::string> lines = MessageLines(file);
  return lines.size() > kFirstBodyLine ? lines[kFirstBodyLine] : "";
}

}  // namespace wallnote
