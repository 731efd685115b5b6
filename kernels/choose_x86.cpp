// Chooses the byte kernels by what this x86 processor has, once: the 32-bit program too runs on
// processors with and without SSE2.
#include "kernels/variants.h"

namespace {

bool HasSse2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse2");
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
}

bool HasAvx512() {
  return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2");
}

}  // namespace

const ByteKernels& FastestKernels() {
  static const ByteKernels& chosen = HasAvx512() ? kAvx512Kernels
                                     : HasAvx2() ? kAvx2Kernels
                                     : HasSse2() ? kSse2Kernels
                                                 : kPortableKernels;
  return chosen;
}

std::vector<const ByteKernels*> RunnableKernels() {
  std::vector<const ByteKernels*> sets = {&kPortableKernels};
  if (HasSse2()) sets.push_back(&kSse2Kernels);
  if (HasAvx2()) sets.push_back(&kAvx2Kernels);
  if (HasAvx512()) sets.push_back(&kAvx512Kernels);
  return sets;
}
