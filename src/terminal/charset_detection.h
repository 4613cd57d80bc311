#pragma once

#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "terminal/link.h"
#include "terminal/terminal.h"

namespace wallnote {

// The characters a caller's terminal shows: code page 437 (a BBS terminal)
// or UTF-8 (xterm, PuTTY, a Linux telnet in a UTF-8 terminal).
enum class CallerCharset { kCp437, kUtf8 };

// How long the door waits for each answer of the caller's terminal (its
// terminal type, its cursor report) before it decides without it.
inline constexpr int kCharsetAnswerMs = 1000;

// What the caller receives to show how wide its terminal draws é: CR, é in
// UTF-8 (C3 A9), a request for the cursor position, then CR, two blanks and
// CR, which leave the line empty again. A UTF-8 terminal reports column 2,
// a code page 437 terminal column 3.
inline constexpr std::string_view kCharsetProbe = "\r\xc3\xa9\x1b[6n\r  \r";

// The charset a terminal type names: code page 437 for ansi, ansi-bbs,
// pcansi, syncterm, netrunner (any letter case) and any name containing 437;
// nothing for any other name, which says nothing about the charset.
std::optional<CallerCharset> CharsetOfTerminalType(std::string_view type);

// The charset a cursor report's column shows after the probe: UTF-8 for
// column 2, code page 437 for any other.
CallerCharset CharsetOfProbeColumn(int column);

// Finds the caller's charset before the title, sending nothing the local
// screen shows: the terminal type the line knows (a telnet client asked for
// it, an RLogin client's handshake), waiting at most kCharsetAnswerMs for a
// telnet client's answer; without a decisive name, an ANSI caller gets the
// probe and kCharsetAnswerMs for its cursor report. No report, or a caller
// who is not ANSI, is code page 437. A report that comes later is no key,
// wherever it falls; keys typed meanwhile are type-ahead.
CallerCharset DetectCallerCharset(Terminal& terminal, const Link& link, Clock& clock, bool ansi);

}  // namespace wallnote
