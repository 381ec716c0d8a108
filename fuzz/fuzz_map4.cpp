// LinearMapR4 with arbitrary entries: constructors, setters and columns, the
// in-place product against the product with a vector (and A *= A against
// the row-by-row order it is defined by), the entrywise operators,
// negation, transpose, inverse and Solve, the tensor products and the export
// to floats. None of them asserts.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_scaling.h"
#include "linearr4.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

using Entries = std::array<double, 16>;

// Storage order: entry (i, j), counted from 0, at 4·j + i.
Entries entriesOf(const Matrix4x4& M)
{
    Entries e;
    std::memcpy(e.data(), &M, sizeof M);
    return e;
}

LinearMapR4 mapOf(const Entries& e)
{
    LinearMapR4 M;
    std::memcpy(&M, e.data(), sizeof M);
    return M;
}

// Arguments go to storage in column order; setters write every entry.
void setters(FuzzInput& in, unsigned /*flags*/)
{
    Entries a;
    for (double& v : a) {
        v = in.bits();
    }
    const LinearMapR4 M(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                        a[12], a[13], a[14], a[15]);
    requireSameBits(M, mapOf(a), "LinearMapR4 from sixteen entries");
    LinearMapR4 set = in.map4();
    set.Set(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
            a[14], a[15]);
    requireSameBits(set, M, "Set from sixteen entries");
    requireSameBits(LinearMapR4(static_cast<const Matrix4x4&>(M)), M,
                    "LinearMapR4 from a Matrix4x4");

    requireSameBits(M.Column1(), VectorR4(M.m11, M.m21, M.m31, M.m41), "Column1");
    requireSameBits(M.Column2(), VectorR4(M.m12, M.m22, M.m32, M.m42), "Column2");
    requireSameBits(M.Column3(), VectorR4(M.m13, M.m23, M.m33, M.m43), "Column3");
    requireSameBits(M.Column4(), VectorR4(M.m14, M.m24, M.m34, M.m44), "Column4");
    LinearMapR4 columns = in.map4();
    columns.SetColumn1(M.Column1());
    columns.SetColumn2(M.m12, M.m22, M.m32, M.m42);
    columns.SetColumn3(M.Column3());
    columns.SetColumn4(M.m14, M.m24, M.m34, M.m44);
    requireSameBits(columns, M, "the column setters");

    set = in.map4();
    set.SetZero();
    requireSameBits(set, LinearMapR4(), "SetZero against the default LinearMapR4");
    set = in.map4();
    set.SetIdentity();
    requireSameBits(static_cast<const Matrix4x4&>(set), Matrix4x4::Identity, "SetIdentity");

    const VectorR4 t = in.vector4();
    set = in.map4();
    set.SetTranslation(t.x, t.y, t.z);
    LinearMapR4 translation;
    translation.SetIdentity();
    translation.SetColumn4(t.x, t.y, t.z, 1.0);
    requireSameBits(set, translation, "SetTranslation");

    double box[6];
    for (double& v : box) {
        v = in.bits();
    }
    LinearMapR4 first = in.map4();
    LinearMapR4 second = in.map4();
    requireSameBits(first.SetOrthographic(box[0], box[1], box[2], box[3], box[4], box[5]),
                    second.SetOrthographic(box[0], box[1], box[2], box[3], box[4], box[5]),
                    "SetOrthographic writes every entry");

    float floats[16];
    M.CopyToFloats(floats);
    for (int k = 0; k < 16; ++k) {
        const float expected = static_cast<float>(a[k]);
        require(std::memcmp(&floats[k], &expected, sizeof expected) == 0,
                "CopyToFloats converts each entry in storage order");
    }
}

// A *= B for another B forms each entry as the product of A with B's column
// does: column j of the result is A·(column j of B). A *= A works row by
// row, each row read from the map as the rows before it left it, so row i
// is row i of C·C for C the map at that point, C·C formed with another
// object.
void products(FuzzInput& in, unsigned /*flags*/)
{
    const LinearMapR4 A = in.map4();
    const LinearMapR4 B = in.map4();

    LinearMapR4 product = A;
    product *= B;
    requireSameValues(product.Column1(), A * B.Column1(), "A *= B, column 1, against A * v");
    requireSameValues(product.Column2(), A * B.Column2(), "A *= B, column 2, against A * v");
    requireSameValues(product.Column3(), A * B.Column3(), "A *= B, column 3, against A * v");
    requireSameValues(product.Column4(), A * B.Column4(), "A *= B, column 4, against A * v");

    Entries expected = entriesOf(A);
    for (int i = 0; i < 4; ++i) {
        const LinearMapR4 current = mapOf(expected);
        LinearMapR4 square = current;
        square *= current;
        const Entries rows = entriesOf(square);
        for (int j = 0; j < 4; ++j) {
            expected[4 * j + i] = rows[4 * j + i];
        }
    }
    LinearMapR4 self = A;
    self *= self;
    requireSameValues(self, mapOf(expected), "A *= A against its row-by-row order");
}

// +=, -= and *= by a scalar are one operation per entry; negation flips
// the sign bit of every entry and nothing else.
void entrywise(FuzzInput& in, unsigned /*flags*/)
{
    const LinearMapR4 A = in.map4();
    const LinearMapR4 B = in.map4();
    const double s = in.bits();
    const Entries a = entriesOf(A);
    const Entries b = entriesOf(B);
    Entries sum;
    Entries difference;
    Entries scaled;
    for (int k = 0; k < 16; ++k) {
        sum[k] = a[k] + b[k];
        difference[k] = a[k] - b[k];
        scaled[k] = a[k] * s;
    }
    LinearMapR4 m = A;
    requireSameValues(m += B, mapOf(sum), "A += B entrywise");
    m = A;
    requireSameValues(m -= B, mapOf(difference), "A -= B entrywise");
    m = A;
    requireSameValues(m *= s, mapOf(scaled), "A *= s entrywise");

    const Entries negated = entriesOf(-A);
    for (int k = 0; k < 16; ++k) {
        std::uint64_t ua;
        std::uint64_t un;
        std::memcpy(&ua, &a[k], sizeof ua);
        std::memcpy(&un, &negated[k], sizeof un);
        require((ua ^ un) == (std::uint64_t{1} << 63), "-A changes nothing but the sign bit");
    }
}

// Transpose swaps entries by name; Invert is Inverse; Solve is Inverse()·v;
// doubling moderate entries (flag bit 0) multiplies the determinant by 16
// and halves the inverse.
void transposeAndInverse(FuzzInput& in, unsigned flags)
{
    const LinearMapR4 A = (flags & 1) != 0 ? in.moderateMap4() : in.map4();
    const VectorR4 v = in.vector4();

    LinearMapR4 t = A;
    t.Transpose();
    const Entries a = entriesOf(A);
    const Entries tr = entriesOf(t);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            requireSameBits(tr[4 * j + i], a[4 * i + j], "Transpose moves (j, i) to (i, j)");
        }
    }

    const LinearMapR4 inverse = A.Inverse();
    LinearMapR4 inverted = A;
    requireSameValues(inverted.Invert(), inverse, "LinearMapR4 Invert against Inverse");
    requireSameValues(A.Solve(v), inverse * v, "Solve against Inverse() * v");
    if (allModerate(A)) {
        const LinearMapR4 doubled = scaled(A, 2.0);
        requireSameValues(doubled.Determinant(), 16.0 * A.Determinant(),
                          "Determinant of 2A against 16 times that of A");
        requireSameValues(doubled.Inverse(), scaled(inverse, 0.5),
                          "Inverse of 2A against half the inverse of A");
    }
}

// The value form is the out form; u·uᵀ is exactly symmetric and is u·vᵀ for
// v = u, up to the order of each product's operands; entry (i, j) is v_j·u_i.
void tensor(FuzzInput& in, unsigned /*flags*/)
{
    const VectorR4 u = in.vector4();
    const VectorR4 v = in.vector4();
    const LinearMapR4 value = TensorProduct(u, v);
    LinearMapR4 out = in.map4();
    TensorProduct(u, v, out);
    requireSameValues(out, value, "TensorProduct(u, v, M) against TensorProduct(u, v)");

    const double uc[4] = {u.x, u.y, u.z, u.w};
    const double vc[4] = {v.x, v.y, v.z, v.w};
    const Entries e = entriesOf(value);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            requireSameValues(e[4 * j + i], vc[j] * uc[i], "TensorProduct entry (i, j)");
        }
    }

    LinearMapR4 square = in.map4();
    TensorProduct(u, square);
    const Entries s = entriesOf(square);
    const Entries uu = entriesOf(TensorProduct(u, u));
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            requireSameBits(s[4 * j + i], s[4 * i + j], "TensorProduct(u, M) is symmetric");
            requireSameValues(s[4 * j + i], uu[4 * j + i],
                              "TensorProduct(u, M) against TensorProduct(u, u)");
        }
    }
}

const FuzzCase cases[] = {setters, products, entrywise, transposeAndInverse, tensor};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
