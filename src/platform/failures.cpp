/*
 * Turns errno values into BASIC error numbers and carries them, with a location, in a FatalError.
 * ThrowErrno maps the current errno and throws; the constructor builds what() from ErrorText
 * before it stores the two parts.
 */
#include "platform/failures.h"

#include <cerrno>

namespace wallnote {

int ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return error_code::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error_code::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return error_code::kPermissionDenied;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return error_code::kPathNotFound;
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EEXIST:
    case EMFILE:
    case ENFILE:
      return error_code::kPathFileAccess;
    default:
      return error_code::kDeviceIo;
  }
}

std::string ErrorCodeAndLocation(int code, ErrorLocation location) {
  return std::to_string(code) + " at location " + std::to_string(static_cast<int>(location));
}

std::string ErrorText(int code, ErrorLocation location) {
  return "Error " + ErrorCodeAndLocation(code, location);
}

FatalError::FatalError(int code, ErrorLocation location)
    : std::runtime_error(ErrorText(code, location)), code_(code), location_(location) {}

// errno is read here, so nothing that could change it may run between the failed call and this
// one.
void ThrowErrno(ErrorLocation location) { throw FatalError(ErrorCodeFromErrno(errno), location); }

}  // namespace wallnote
