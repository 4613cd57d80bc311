#pragma once

namespace wallnote {

// A descriptor the door uses but did not open (standard input, output and
// error, or one handed over by whoever started it): nothing ever closes it
// through this view. -1 means none.
class FdView {
 public:
  constexpr FdView() = default;
  // Implicit, as a descriptor number handed in (STDIN_FILENO, a test's pipe)
  // is always borrowed; only UniqueFd takes one over, and explicitly.
  constexpr FdView(int fd) : fd_(fd) {}  // NOLINT(google-explicit-constructor)

  constexpr int get() const { return fd_; }
  constexpr bool valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The one owner of a descriptor the door opened: it closes it when destroyed
// or given another, keeping errno as it was, so an error path can still
// report why it failed. Moving hands the descriptor on; it cannot be copied.
// -1 means none.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  FdView view() const { return FdView(fd_); }

  // Closes the descriptor held (if any) and holds fd from now on.
  void Reset(int fd = -1) noexcept;
  // Hands the descriptor over to the caller, who closes it; -1 is left.
  int Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace wallnote
