#pragma once

// Which error-free product the library's own elementary functions are built
// with. Both give the same two doubles (p = fl(a*b) and the exact a*b - p), so
// both give the same results: one fused multiply-add where the processor has
// it, Dekker's product over Veltkamp's splits where it has not.
//
// Each portable source is compiled once per product it is built with, its code
// in the namespace VARNOLO_PRODUCT_PATH names: fused_product where the
// compiler may emit the fused instruction (aarch64, ppc64le, s390x, riscv64,
// x86-64 with FMA enabled), split_product elsewhere (i386, WebAssembly,
// x86-64 without FMA). On x86-64 the build compiles the sources twice, with
// -mno-fma and with -mfma, and portable_product.cpp calls the fused copy
// where the build enables FMA, else the copy the processor allows, chosen
// once per process. A linear-library source that borrows the
// double-double arithmetic defines VARNOLO_SPLIT_PRODUCT first: that library's
// objects hold no fused instruction at all.

#if !defined(VARNOLO_SPLIT_PRODUCT) &&                                                             \
    (defined(__FMA__) || defined(__FP_FAST_FMA) || defined(__ARM_FEATURE_FMA))
#define VARNOLO_FUSED_PRODUCT 1
#define VARNOLO_PRODUCT_PATH fused_product
#else
#define VARNOLO_PRODUCT_PATH split_product
#endif

// Both copies are built (VARNOLO_PRODUCT_COPIES, from the build) and this
// build does not enable FMA itself: the copy is chosen at run time.
#if defined(VARNOLO_PRODUCT_COPIES) && !defined(VARNOLO_FUSED_PRODUCT)
#define VARNOLO_PRODUCT_AT_RUN_TIME 1
#endif

namespace varnolo {
namespace portable_math {

// The functions of portable_math.h as each copy defines them.
namespace fused_product {
double sin(double x);
double cos(double x);
double tan(double x);
double atan2(double y, double x);
double exp(double x);
double log(double x);
} // namespace fused_product

namespace split_product {
double sin(double x);
double cos(double x);
double tan(double x);
double atan2(double y, double x);
double exp(double x);
double log(double x);
} // namespace split_product

} // namespace portable_math
} // namespace varnolo
