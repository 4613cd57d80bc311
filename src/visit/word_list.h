#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wallnote {

// The words and phrases of wallnote.words, one a line as the sysop wrote
// them; blank lines and lines starting with "#" are not entries.
std::vector<std::string> ParseWordList(const std::vector<std::string>& lines);

// The first entry of words that a message holds, if any. Each line is
// matched on its own, on the text as it is shown (pipe codes taken out, so
// "|12b|14ad" holds "bad"), in any ASCII letter case, and only as whole
// words: the characters on either side of a match are not letters or digits.
std::optional<std::string> FindListedWord(const std::vector<std::string>& words,
                                          const std::vector<std::string>& messageLines);

// wallnote.words in the board folder by the sysop's text-file rule; no
// entries when there is no such file. A file that cannot be read throws
// FatalError.
std::vector<std::string> ReadWordFile();

}  // namespace wallnote
