#pragma once

// Quaternion::Set(R) in the form each compiler runs faster: without branches
// for clang, a chain of ifs for the others; quaternion.h states its
// arithmetic, and both forms give those bits. Included at the end of
// quaternion.h.

namespace varnolo {

inline Quaternion& Quaternion::Set(const RotationMapR3& R)
{
    using linear_exact::product;
    const double d0 = 1.0 + ((R.m11 + R.m22) + R.m33);
    const double d1 = 1.0 + ((R.m11 - R.m22) - R.m33);
    const double d2 = 1.0 + ((R.m22 - R.m11) - R.m33);
    const double d3 = 1.0 + ((R.m33 - R.m11) - R.m22);
#if defined(__clang__)
    // Free of branches, which clang's loops run faster without (g++'s run
    // faster with the form below): k comes from the comparisons as
    // integers, the components are read from v at indices given by k, and
    // the sign is flipped by an exclusive or on their bits.
    const int c1 = d1 > d0;
    const double d01 = c1 ? d1 : d0;
    const int c2 = d2 > d01;
    const double d012 = c2 ? d2 : d01;
    const int c3 = d3 > d012;
    const double largest = c3 ? d3 : d012;
    // k = c3 ? 3 : c2 ? 2 : c1, the last i whose d[i] beat the largest before it.
    const int k12 = c1 ^ (-c2 & (2 ^ c1));
    const int k = k12 ^ (-c3 & (3 ^ k12));
    const double root = std::sqrt(largest);
    const double r = 0.5 / root;
    const double v[7] = {product(0.5, root),        product(R.m32 - R.m23, r),
                         product(R.m13 - R.m31, r), product(R.m21 - R.m12, r),
                         product(R.m12 + R.m21, r), product(R.m13 + R.m31, r),
                         product(R.m23 + R.m32, r)};
    // Where x, y and z are in v for each k; w is v[k].
    static constexpr unsigned char xyz[4][3] = {{1, 2, 3}, {0, 4, 5}, {4, 0, 6}, {5, 6, 0}};
    const std::uint64_t sign = std::uint64_t(v[k] < 0.0) << 63;
    std::uint64_t bits[4];
    std::memcpy(&bits[0], &v[k], sizeof(double));
    for (int j = 0; j < 3; ++j) {
        std::memcpy(&bits[j + 1], &v[xyz[k][j]], sizeof(double));
    }
    for (std::uint64_t& b : bits) {
        b ^= sign;
    }
    std::memcpy(&w, &bits[0], sizeof(double));
    std::memcpy(&x, &bits[1], sizeof(double));
    std::memcpy(&y, &bits[2], sizeof(double));
    std::memcpy(&z, &bits[3], sizeof(double));
#else
    // A chain of ifs on the four, where g++ turns a loop over an array of
    // them into vector code with shuffles, slower in a loop over maps.
    int k = 0;
    double largest = d0;
    if (d1 > largest) {
        k = 1;
        largest = d1;
    }
    if (d2 > largest) {
        k = 2;
        largest = d2;
    }
    if (d3 > largest) {
        k = 3;
        largest = d3;
    }
    // The chosen d is at least 1 for a rotation (the four add up to 4), so
    // dividing by its root loses nothing, however close R is to a half-turn.
    const double root = std::sqrt(largest);
    const double big = product(0.5, root);
    const double r = 0.5 / root;
    switch (k) {
    case 0:
        Set(big, product(R.m32 - R.m23, r), product(R.m13 - R.m31, r), product(R.m21 - R.m12, r));
        break;
    case 1:
        Set(product(R.m32 - R.m23, r), big, product(R.m12 + R.m21, r), product(R.m13 + R.m31, r));
        break;
    case 2:
        Set(product(R.m13 - R.m31, r), product(R.m12 + R.m21, r), big, product(R.m23 + R.m32, r));
        break;
    default:
        Set(product(R.m21 - R.m12, r), product(R.m13 + R.m31, r), product(R.m23 + R.m32, r), big);
        break;
    }
    if (w < 0.0) {
        Set(-w, -x, -y, -z);
    }
#endif
    return *this;
}

} // namespace varnolo
