#pragma once

namespace wallnote {

// The ANSI colour number (the n of ESC [ 3n m and ESC [ 4n m) of each PC
// colour 0-7: the PC counts blue, green and red as bits 1, 2 and 4, ANSI
// counts them the other way round.
inline constexpr int kAnsiColourIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace wallnote
