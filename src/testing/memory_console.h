#pragma once

#include <array>
#include <deque>
#include <string>

#include "terminal/console.h"

namespace wallnote {

// A local screen of 80 by 25 cells in memory, with a keyboard fed by the test.
// Text wraps at column 80 and the screen scrolls like a PC text screen; a BEL
// rings (it is counted) and takes no cell, as on a terminal.
class MemoryConsole final : public Console {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  MemoryConsole();

  void Clear() override;
  void SetColors(int fg, int bg) override {
    fg_ = fg;
    bg_ = bg;
  }
  void Write(std::string_view text) override;
  void NewLine() override;
  void Backspace() override;
  std::optional<std::string> ReadKey() override;
  bool HasReadAhead() const override { return !keys_.empty(); }
  void Flush() override {}
  int InputFd() const override { return -1; }

  // Makes a key wait at the local keyboard.
  void Press(std::string key) { keys_.push_back(std::move(key)); }

  // The characters of one screen row, trailing blanks removed.
  std::string Row(int row) const;
  // The colours of one cell.
  int Foreground(int row, int column) const { return cells_[row][column].fg; }
  int Background(int row, int column) const { return cells_[row][column].bg; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // How many times the bell has rung.
  int bells() const { return bells_; }

 private:
  struct Cell {
    char ch = ' ';
    int fg = 7;
    int bg = 0;
  };
  void Scroll();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 0;
  int column_ = 0;
  int fg_ = 7;
  int bg_ = 0;
  int bells_ = 0;
  std::deque<std::string> keys_;
};

}  // namespace wallnote
