// The byte kernels on processors that have no vector variant here: the portable ones.
#include "kernels/variants.h"

const ByteKernels& FastestKernels() { return kPortableKernels; }

std::vector<const ByteKernels*> RunnableKernels() { return {&kPortableKernels}; }
