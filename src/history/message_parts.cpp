/*
 * Splits a message file's bytes into lines and picks the author and the first body line out by
 * position. Both pickers split the whole file through MessageLines and return copies, so no result
 * points into the caller's buffer.
 */
#include "history/message_parts.h"

#include "terminal/pipe_colours.h"

namespace wallnote {
namespace {

constexpr std::size_t kHeaderLine = 1;
constexpr std::size_t kFirstBodyLine = 3;
constexpr std::string_view kFrom = "FROM: ";

}  // namespace

std::vector<std::string> MessageLines(std::string_view file) {
  // The cut comes before the split, so bytes after the mark yield no lines.
  const std::size_t endOfText = file.find('\x1A');
  if (endOfText != std::string_view::npos) file = file.substr(0, endOfText);
  std::vector<std::string> lines;
  // Text ending in LF leaves nothing here, so no empty last line is added.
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
