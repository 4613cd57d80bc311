#include "terminal/terminal.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/number_text.h"
#include "terminal/ansi_colour.h"

namespace wallnote {
namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBell = "\a";
constexpr char kMask = '\xFE';
// The longest AwaitCaller blocks at once, so its clock is asked again.
constexpr std::int64_t kAwaitPieceMs = 1000;

}  // namespace

int CenteringCount(std::size_t n) { return n >= 79 ? 0 : static_cast<int>((80 - n) / 2); }

std::string Center(std::string_view text) {
  std::string centred(static_cast<std::size_t>(CenteringCount(text.size())), ' ');
  centred += text;
  return centred;
}

Terminal::Terminal(Link& link, Console& console, KeyWait& wait)
    : link_(link), console_(console), wait_(wait) {}

Terminal::~Terminal() { link_.BoundOutputWaits(nullptr); }

void Terminal::SendLine(std::string_view text) {
  console_.Write(text);
  console_.NewLine();
  atLineStart_ = true;
  link_.SendString(text);
  link_.SendString(kCrLf);
}

void Terminal::SendText(std::string_view text) {
  console_.Write(text);
  if (!text.empty()) atLineStart_ = text.back() == '\n';
  link_.SendString(text);
}

void Terminal::ClearScreen() {
  console_.Clear();
  atLineStart_ = true;
  if (graphicsMode_ == 1) {
    // ESC [2J alone leaves the cursor where it was on most terminals; every
    // screen after a clear is drawn from the top left.
    link_.SendString("\x1b[2J\x1b[H");
  } else if (graphicsMode_ == 0) {
    link_.SendString("\r\n\r\n");
  }
}

void Terminal::SetColor(int fg, int bg) {
  if (fg < 0 || fg > 15) fg = 15;
  if (bg < 0 || bg > 7) bg = 0;
  console_.SetColors(fg, bg);
  if (graphicsMode_ != 1) return;
  std::string sequence;
  sequence += kEscape;
  sequence += '[';
  if (fg < 8) {
    sequence += "0;";
  } else {
    sequence += "1m";
    sequence += kEscape;
    sequence += '[';
  }
  sequence += std::to_string(30 + kAnsiColourIndex[fg % 8]);
  sequence += ';';
  sequence += std::to_string(40 + kAnsiColourIndex[bg]);
  sequence += 'm';
  link_.SendString(sequence);
}

void Terminal::CenterLine(std::string_view text) { SendLine(Center(text)); }

void Terminal::Backspace() {
  console_.Backspace();
  link_.SendString("\b \b");
}

void Terminal::DisplayFile(std::string_view baseName) {
  std::string name(baseName);
  name += graphicsMode_ != 0 ? ".ans" : ".asc";
  LineReader reader(name, ErrorLocation::kDisplayFile);
  // Shown in pieces, so a file with one huge line costs no more memory than
  // one with short lines.
  std::string piece;
  bool lineEnds = false;
  while (reader.NextPiece(piece, lineEnds)) {
    if (lineEnds) {
      SendLine(piece);
    } else {
      SendText(piece);
    }
  }
}

void Terminal::LimitWaits(Clock& clock, const WaitLimits& limits) {
  limitClock_ = &clock;
  limits_ = limits;
  outputBound_ = OutputBound(clock, limits_);
  link_.BoundOutputWaits(&outputBound_);
}

KeySource Terminal::AwaitInput(int pauseMs) {
  if (limitClock_ == nullptr) return wait_.WaitForInput(pauseMs);
  const WaitLimits::Step step = limits_.At(limitClock_->SteadyMs());
  if (step.reached) throw LimitReached(*step.reached);
  if (step.bells > 0) {
    for (int i = 0; i < step.bells; ++i) SendText(kBell);
    Flush();
  }
  const bool pauseFirst = pauseMs >= 0 && (step.timeoutMs < 0 || pauseMs < step.timeoutMs);
  return wait_.WaitForInput(pauseFirst ? pauseMs : step.timeoutMs);
}

int Terminal::CallerPauseMs() const {
  const bool underWay = callerKeys_.Pending() || link_.CharacterPending();
  return underWay ? CallerKeyDecoder::kSequencePauseMs : -1;
}

void Terminal::CallerPaused() {
  // A character cut short comes first, as the byte that ends a sequence
  // before it.
  link_.EndPendingCharacter();
  if (!link_.HasReadAhead()) callerKeys_.Pause();
}

std::string Terminal::NextKey() {
  // Every key, from either side, starts the inactivity clock again.
  if (limitClock_ != nullptr) limits_.StartWait(limitClock_->SteadyMs());
  if (!heldLocalKeys_.empty()) {
    std::string key = std::move(heldLocalKeys_.front());
    heldLocalKeys_.pop_front();
    return key;
  }
  for (;;) {
    // What was read earlier and not handed out yet needs no wait. The local
    // keyboard still goes first: a key the sysop presses while a burst from
    // the caller is being taken comes before the rest of the burst.
    if (console_.HasReadAhead() || link_.HasReadAhead() || callerKeys_.HasKey()) {
      if (std::optional<std::string> key = console_.ReadKey()) return *key;
      if (std::optional<std::string> key = TakeCallerKey()) return *key;
    }
    // A caller's escape sequence or character under way gets a short time for
    // each of its next bytes; after that what came is a key of its own.
    // Only the side the wait found ready is read.
    switch (AwaitInput(CallerPauseMs())) {
      case KeySource::kConsole:
        if (std::optional<std::string> key = console_.ReadKey()) return *key;
        break;
      case KeySource::kLink:
        if (link_.ReadArrived()) {
          if (std::optional<std::string> key = TakeCallerKey()) return *key;
        }
        break;
      case KeySource::kTimeout:
        // Whichever limit ended the wait, what is under way has waited long
        // enough.
        CallerPaused();
        break;
    }
  }
}

void Terminal::SendToCallerOnly(std::string_view bytes) {
  link_.SendString(bytes);
  link_.FlushOutput();
}

void Terminal::AwaitCaller(Clock& clock, std::int64_t untilMs, const std::function<bool()>& done) {
  // What the caller is to answer (a telnet offer) goes out first.
  Flush();
  for (;;) {
    while (link_.HasReadAhead()) callerKeys_.Feed(link_.ReadChar());
    if (done()) return;
    const std::int64_t nowMs = clock.SteadyMs();
    if (nowMs >= untilMs) return;
    int timeoutMs = static_cast<int>(std::min<std::int64_t>(untilMs - nowMs, kAwaitPieceMs));
    // A sequence under way when the time is up is left under way: the rest
    // of a late report still comes as one sequence.
    const int pauseMs = CallerPauseMs();
    const bool pauseFirst = pauseMs >= 0 && pauseMs <= timeoutMs;
    if (pauseFirst) timeoutMs = pauseMs;
    switch (wait_.WaitForInput(timeoutMs)) {
      case KeySource::kConsole:
        if (std::optional<std::string> key = console_.ReadKey()) heldLocalKeys_.push_back(*key);
        break;
      case KeySource::kLink:
        link_.ReadArrived();
        break;
      case KeySource::kTimeout:
        if (pauseFirst) CallerPaused();
        break;
    }
  }
}

std::optional<std::string> Terminal::TakeCallerKey() {
  // Bytes are decoded only until a key comes out, so a caller who never
  // stops sending cannot keep the door here.
  while (!callerKeys_.HasKey() && link_.HasReadAhead()) callerKeys_.Feed(link_.ReadChar());
  return callerKeys_.Next();
}

void Terminal::DropTypeAhead() {
  // The dropped bytes still go through the decoder, so that a sequence they
  // start is dropped whole, its later bytes included.
  callerKeys_.Feed(link_.FlushInput());
  callerKeys_.DropKeys();
}

std::string Terminal::GetKey() {
  // Type-ahead goes before the prompt is written out, so a key sent after the
  // prompt has fully arrived is never lost.
  DropTypeAhead();
  Flush();
  return NextKey();
}

std::string Terminal::InputLine(int maxLen, InputMode mode, TypeAhead typeAhead) {
  std::string result;
  // Type-ahead is dropped once, when the line starts. Characters that arrive
  // while the line is being typed (a telnet client or a paste sends several at
  // once) all belong to the line and are kept.
  if (typeAhead == TypeAhead::kDrop) DropTypeAhead();
  for (;;) {
    Flush();
    std::string key = NextKey();
    const bool isCr = key == "\r";
    // Most terminals send DEL for the Backspace key; it erases like BS.
    const bool isBs = key == "\b" || key == "\x7f";
    bool inSet = false;
    if (key.size() == 1) {
      unsigned char c = static_cast<unsigned char>(key[0]);
      inSet = isCr || isBs || (mode == InputMode::kDigits ? (c >= '0' && c <= '9') : c >= 28);
    }
    const std::string candidate = result + key;
    const double candidateValue = mode == InputMode::kDigits ? ReadNumber(candidate) : 0;
    const bool fits = mode == InputMode::kDigits ? candidateValue <= maxLen
                                                 : static_cast<int>(result.size()) < maxLen;
    const bool accepted = !isCr && !isBs && inSet && fits;
    if (accepted) {
      SendText(mode == InputMode::kMasked ? std::string_view(&kMask, 1) : std::string_view(key));
      result += key;
    }
    if (mode == InputMode::kDigits && !accepted && candidateValue > maxLen) SendText(kBell);
    if (!accepted && ((!isCr && !isBs && static_cast<int>(candidate.size()) > maxLen) || !inSet)) {
      SendText(kBell);
    }
    if (isBs && result.empty()) SendText(kBell);
    if (isBs && !result.empty()) {
      Backspace();
      result.pop_back();
    }
    if (isCr) break;
  }
  SendLine("");
  return result;
}

char Terminal::WaitForChoice(std::string_view allowed) {
  for (;;) {
    std::string key = GetKey();
    if (key.size() == 1) {
      char upper = ToUpper(key[0]);
      if (allowed.find(upper) != std::string_view::npos) return upper;
    }
    SendText(kBell);
  }
}

bool Terminal::AskYesNo(bool defaultYes) {
  SetColor(11, 0);
  SendText(defaultYes ? "[Yes] " : "[No] ");
  SetColor(13, 0);
  char key = WaitForChoice("YN\r");
  bool yes = defaultYes ? key != 'N' : key == 'Y';
  SendLine(yes ? "Yes" : "No");
  return yes;
}

void Terminal::Flush() {
  console_.Flush();
  link_.FlushOutput();
}

void Terminal::ShowLocalLine(std::string_view text) {
  if (!atLineStart_) console_.NewLine();
  console_.Write(text);
  console_.NewLine();
  atLineStart_ = true;
}

}  // namespace wallnote
