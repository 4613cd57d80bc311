#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

// One slot as the board's web page shows it.
struct PageMessage {
  char slotId = '0';
  std::string file;       // the message file's bytes; empty when it is missing
  std::string author;     // from the FROM part
  std::int64_t date = 0;  // its last version (seconds since 1970); 0 for none
};

// How every page the door writes marks itself as the door's, within its
// first KiB (the page's head holds the generator line).
inline constexpr std::string_view kPageGeneratorMark =
    "<meta name=\"generator\" content=\"Wallnote";
inline constexpr std::size_t kPageHeadSize = 1024;

// The board as one self-contained HTML page: the messages in slot order as the
// read command shows them, 80 columns in the 16 PC colours, code page 437 as
// its characters, every byte of caller text escaped, each message's author and
// date below it. The page holds no script and loads nothing; its
// Content-Security-Policy says so. Dates are shown in the machine's time zone.
// Its generator line carries the history's generation the page was made
// from: <meta name="generator" content="Wallnote generation 42">.
std::string FormatBoardPage(const std::vector<PageMessage>& messages, std::int64_t writtenAt,
                            std::int64_t generation);

// The generation a page names in its generator line, from the start of the
// page (its first KiB holds the line); nothing for a page without one.
std::optional<std::int64_t> PageGeneration(std::string_view pageStart);

// The characters of a message file's text as the page shows them: the shown
// text of each line (colour codes taken out), code page 437 as Unicode in
// UTF-8, control bytes as their pictures, lines joined by LF.
std::string PageText(const std::string& file);

}  // namespace wallnote
