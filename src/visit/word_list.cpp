/*
 * Finds a sysop's listed word in a message. ReadWordFile loads the entries through ParseWordList,
 * and FindListedWord compares them with each message line after taking out pipe codes and
 * upper-casing both sides. A phrase split across two lines is not found.
 */
#include "visit/word_list.h"

#include <string_view>

#include "platform/number_text.h"
#include "terminal/pipe_colours.h"
#include "visit/file_names.h"
#include "visit/sysop_text.h"

namespace wallnote {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Letters and digits in code page 437: ASCII ones and the accented letters
// from 0x80 to 0xA5 (but the currency signs 0x9B to 0x9F).
bool IsWordCharacter(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the range tests below.
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
      (byte >= 'a' && byte <= 'z')) {
    return true;
  }
  return byte >= 0x80 && byte <= 0xA5 && !(byte >= 0x9B && byte <= 0x9F);
}

bool HoldsWholeWord(const std::string& shown, const std::string& word) {
  // A hit inside a longer word does not end the search: for CAT in "CONCAT CAT" the hit at 3
  // follows a letter, so the search resumes at 4 and accepts the one at 7.
  for (auto at = shown.find(word); at != std::string::npos; at = shown.find(word, at + 1)) {
    const bool startsWord = at == 0 || !IsWordCharacter(shown[at - 1]);
    const std::size_t end = at + word.size();
    const bool endsWord = end == shown.size() || !IsWordCharacter(shown[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ParseWordList(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    const std::string_view word = Trimmed(line);
    if (word.empty() || word.front() == '#') continue;
    words.emplace_back(word);
  }
  return words;
}

std::optional<std::string> FindListedWord(const std::vector<std::string>& words,
                                          const std::vector<std::string>& messageLines) {
  for (const std::string& line : messageLines) {
    const std::string shown = UpperCase(PlainText(line));
    for (const std::string& word : words) {
      // Returns the entry as the sysop wrote it. An earlier message line wins over an earlier
      // entry.
      if (HoldsWholeWord(shown, UpperCase(word))) return word;
    }
  }
  return std::nullopt;
}

std::vector<std::string> ReadWordFile() {
  const auto lines = ReadSysopTextFile(kWordFile, ErrorLocation::kModerationFile);
  if (!lines) return {};
  return ParseWordList(*lines);
}

}  // namespace wallnote
