#pragma once

#include <stdexcept>
#include <string>

namespace wallnote {

// The numbered places where an unexpected failure can happen. The numbers are
// what a line in wallnote.bug says after "at location"; the README lists them,
// so they never change meaning once released.
enum class ErrorLocation : int {
  kUnknown = 0,
  kDropFile = 1,
  kConfigFile = 2,
  kAssignmentRead = 3,
  kAssignmentWrite = 4,
  kMessageRead = 5,
  kMessageWrite = 6,
  kLogWrite = 7,
  kFilterRead = 8,
  kTemplateRead = 9,
  kDisplayFile = 10,
  kHelpFile = 11,
  kLogRead = 12,
  kSerialOpen = 13,
  kLinkIo = 14,
  kConsoleIo = 15,
  kHistory = 20,
  kBoardPage = 21,
  kModerationFile = 22,           // wallnote.ban, wallnote.words
  kSaveLimitWithoutHistory = 23,  // wallnote.cfg line 7 with line 6 at 0
  kInternal = 99,
};

// Classic BASIC run-time error numbers, as sysops know them from doors.
namespace error_code {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kInternal = 51;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error_code

// Maps an errno value to the BASIC error number that names the same failure.
int ErrorCodeFromErrno(int err);

// "<code> at location <location>": how every report of a failure names it.
std::string ErrorCodeAndLocation(int code, ErrorLocation location);
// "Error <code> at location <location>", as the caller, the local screen and
// wallnote.bug are told.
std::string ErrorText(int code, ErrorLocation location);

// A failure that nothing handles where it happens; caught only at the entry
// point, which runs the fatal error handler. what() is its ErrorText.
class FatalError : public std::runtime_error {
 public:
  FatalError(int code, ErrorLocation location);
  int code() const { return code_; }
  ErrorLocation location() const { return location_; }

 private:
  int code_;
  ErrorLocation location_;
};

// Throws FatalError with the error number for the current errno.
[[noreturn]] void ThrowErrno(ErrorLocation location);

// The caller has gone (end of file, an error or a hang-up on the line, or a
// signal from the BBS). Caught only at the entry point, and at the colour
// question after "Save? Yes", which saves the caller's text and rethrows.
class HangUp : public std::runtime_error {
 public:
  HangUp() : std::runtime_error("caller hung up") {}
};

// The two limits on waiting for the caller.
enum class Limit {
  kInactivity,  // one wait for a key lasted too long
  kTime,        // the caller's time on the BBS is used up
};

// A wait for a key reached a limit: the visit ends the orderly way. Caught
// only where the visit is run, which says why and leaves the door, and at the
// colour question after "Save? Yes", which saves the caller's text and
// rethrows.
class LimitReached : public std::runtime_error {
 public:
  explicit LimitReached(Limit limit) : std::runtime_error("limit reached"), limit_(limit) {}
  Limit limit() const { return limit_; }

 private:
  Limit limit_;
};

}  // namespace wallnote
