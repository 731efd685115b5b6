// The runs of marked bits too long for one look, told out of line.
#include "kernels/byte_kernels.h"

bool AnyMarkedFar(const std::uint64_t* bits, std::size_t from, std::size_t to) {
  for (; to - from > kMarkedStep; from += kMarkedStep)
    if (AnyMarked(bits, from, from + kMarkedStep)) return true;
  return AnyMarked(bits, from, to);
}
