// The sets of byte kernels built into this program, one per instruction set; the choice of one
// for the processor sees them all.
#pragma once

#include "kernels/byte_kernels.h"

extern const ByteKernels kPortableKernels;
extern const ByteKernels kSse2Kernels;
extern const ByteKernels kAvx2Kernels;
extern const ByteKernels kAvx512Kernels;
