/*
 * Keeps a grid of coloured cells and a cursor that writing, line ends and backspaces move,
 * scrolling when the cursor passes the last row.
 */
#include "testing/memory_console.h"

namespace wallnote {

MemoryConsole::MemoryConsole() { Clear(); }

void MemoryConsole::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', fg_, bg_});
  row_ = 0;
  column_ = 0;
}

void MemoryConsole::Scroll() {
  for (int r = 1; r < kRows; ++r) cells_[r - 1] = cells_[r];
  cells_[kRows - 1].fill(Cell{' ', fg_, bg_});
  row_ = kRows - 1;
}

void MemoryConsole::Write(std::string_view text) {
  for (char c : text) {
    if (c == '\a') {
      ++bells_;
      continue;
    }
    // The wrap waits for the next character: 80 characters leave the cursor at column 80 of the
    // same row, so a NewLine after a full row moves down one row, not two.
    if (column_ >= kColumns) {
      column_ = 0;
      if (++row_ >= kRows) Scroll();
    }
    cells_[row_][column_] = Cell{c, fg_, bg_};
    ++column_;
  }
}

void MemoryConsole::NewLine() {
  column_ = 0;
  if (++row_ >= kRows) Scroll();
}

void MemoryConsole::Backspace() {
  if (column_ == 0) return;
  --column_;
  cells_[row_][column_] = Cell{' ', fg_, bg_};
}

std::optional<std::string> MemoryConsole::ReadKey() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::string MemoryConsole::Row(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row]) text += cell.ch;
  // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace wallnote
