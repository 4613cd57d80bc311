/*
 * Asks the kernel what a descriptor refers to; one that is not open fails the first call and so
 * yields false.
 */
#include "devices/descriptor_kind.h"

#include <sys/socket.h>
#include <sys/stat.h>

namespace wallnote {

bool IsSocket(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool IsConnectedStreamSocket(int fd) {
  int type = 0;
  socklen_t typeSize = sizeof type;
  // A datagram socket can have a peer too, so the type is checked before getpeername.
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) {
    return false;
  }
  sockaddr_storage peer{};
  socklen_t peerSize = sizeof peer;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0;
}

}  // namespace wallnote
