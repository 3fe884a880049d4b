// The compilers that the library refuses, whoever builds it: its results
// are fixed to the bit in IEEE double arithmetic, rounded at every step.
// Every source of the library includes this header first, so that a build
// of src/ without the project's CMake is refused too. Why each one is
// refused, and which check catches it elsewhere: docs/threats.md.
#pragma once

// Fast-math, or its assumption alone that no value is a NaN or an infinity.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "BuildingShared's results are fixed to the bit: do not build it with fast-math or finite-math-only"
#endif

// The x87 unit's 80-bit intermediates (32-bit x86's default).
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "BuildingShared's results are fixed to the bit: this build keeps excess precision (x87): use -msse2 -mfpmath=sse"
#endif

// Soft-float ARM: libgcc's double addition and subtraction misround.
#if defined(__arm__) && defined(__SOFTFP__)
#error "BuildingShared's results are fixed to the bit: soft-float ARM misrounds double addition: use a VFP unit (armhf)"
#endif
