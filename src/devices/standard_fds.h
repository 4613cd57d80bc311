#pragma once

namespace wallnote {

// Puts /dev/null on any of standard input, output and error that is closed,
// so that no device the door opens later takes that number and is mistaken
// for the keyboard or the screen.
void OpenMissingStandardDescriptors();

// True when both descriptors are open on the same file, device or socket.
bool SameOpenFile(int a, int b);

}  // namespace wallnote
