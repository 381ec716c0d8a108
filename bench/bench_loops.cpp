// The library against GLM and Eigen in loops as users write them: one loop
// over arrays of 4096 items per row and library, the operation inlined into
// the loop, all three compiled here with the same flags. Every repetition
// times the three loops one after the other (in a rotating order), so that a
// change of clock speed or a neighbour's load falls on all of them alike.
//
//   varnolo_bench_loops            the tables (Markdown), medians of 15 repetitions
//   varnolo_bench_loops --check    each loop once; the three libraries must agree
//   varnolo_bench_loops --past-line  every array 16 bytes past a cache line

#include "bench_random.h"
#include "linear_batch.h"
#include "linear_geometry.h"
#include "linear_homogeneous.h"
#include "linear_projection.h"
#include "linearr3.h"
#include "linearr4.h"
#include "quaternion.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/ext/matrix_projection.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/intersect.hpp>
#include <glm/gtx/quaternion.hpp>

// g++ 12 at -march=native warns from inside its own AVX-512 header, where
// _mm256_undefined_pd initialises a value with itself on purpose, wherever
// Eigen's vector code (here its Householder steps) is inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// The number of items in every input and output array, and the divisor that turns a loop's time
// into a time per item. At sixteen doubles an item, one array of 4x4 matrices takes 4096 * 128
// bytes, or 512 KiB, while an array of scalars takes 32 KiB. The scene rows cut this count into
// trees of kTreeNodes, so it should stay a multiple of that.
constexpr std::size_t kItems = 4096;
// Odd, so that median picks a sample with as many below it as above it: of 15 sorted samples,
// index 7.
constexpr int kRepetitions = 15;
// Index 0 is this library, 1 is GLM and 2 is Eigen in every run, values and ns array below. check
// takes index 0 as the reference, and report takes the faster of 1 and 2 as the peer.
constexpr int kLibraries = 3;
const char* const kLibraryNames[kLibraries] = {"Varnolo", "GLM", "Eigen"};

using bench::Random;

// Every array the loops read or write starts on a cache line, or (with
// --past-line) 16 bytes past one, where glibc's malloc places every array too
// large for its heap. Where the heap places an array moves with every
// allocation made before it, and that moved rows by up to half between
// builds (loads and stores that straddle cache lines, wide loads that wait
// for the narrower stores they read); placed alike, no row hangs on it, and
// the three libraries are placed the same. Types aligned beyond 16 bytes
// (Eigen's with AVX) stay on their alignment, as operator new places them.
std::size_t& arrayOffset()
{
    // Set by main before the first array is allocated and then left alone. Allocation and release
    // both read it, so a change while an array is alive would hand free a pointer that
    // aligned_alloc did not return.
    static std::size_t offset = 0;
    return offset;
}

// A standard allocator without state of its own: the placement comes from arrayOffset and the
// alignment of T. Everything built on Items, the raw inputs as well as the libraries' arrays, goes
// through it.
template <class T> struct LineAligned {
    using value_type = T;
    static constexpr std::size_t kLine = 64;
    LineAligned() = default;
    // Containers may rebind an allocator to another element type, which needs this conversion.
    // There is nothing to copy.
    template <class U> LineAligned(const LineAligned<U>&) {}
    // The offset is applied only where it keeps T aligned. With an offset of 16, a type of
    // alignment 8 or 16 is moved by 16 bytes, while one of alignment 32 gets 0, because 16 % 32 is
    // not 0. An offset of 0 passes for every type.
    static std::size_t offset() { return arrayOffset() % alignof(T) == 0 ? arrayOffset() : 0; }
    // Returns uninitialised room for n items. The size is rounded up to whole lines and one line
    // is added, so shifting the start by 16 bytes still leaves room for the last item: 4096
    // doubles are 32768 bytes, or 512 lines, and 513 are requested.
    T* allocate(std::size_t n)
    {
        // aligned_alloc takes whole lines; one more for the offset.
        const std::size_t lines = (n * sizeof(T) + kLine - 1) / kLine + 1;
        void* start = std::aligned_alloc(kLine, lines * kLine);
        // aligned_alloc reports failure with a null pointer, whereas a container expects an
        // exception from its allocator. Without this the offset would be added to null and the
        // result used as an array.
        if (start == nullptr) {
            throw std::bad_alloc();
        }
        return reinterpret_cast<T*>(static_cast<char*>(start) + offset());
    }
    // Undoes the shift of allocate, since free must be given the address that aligned_alloc
    // returned. Both sides compute offset() for the same T, so they agree as long as arrayOffset
    // has not changed in between.
    void deallocate(T* p, std::size_t) { std::free(reinterpret_cast<char*>(p) - offset()); }
    // Equal allocators tell a vector that it may take over another's buffer on move assignment
    // instead of moving item by item. For two vectors of one item type that holds, as both release
    // memory in the same way.
    template <class U> bool operator==(const LineAligned<U>&) const { return true; }
    template <class U> bool operator!=(const LineAligned<U>&) const { return false; }
};
template <class T> using Items = std::vector<T, LineAligned<T>>;

// The arguments of a perspective map, in the same struct for all three.
struct Perspective {
    // Field of view in radians, aspect ratio, and the near and far distances, in the order both
    // libraries' perspective functions take them.
    double fovy, aspect, zNear, zFar;
};

// The inputs as plain doubles; matrices column by column, affine maps as the
// 3x4 matrix column by column. Matrices get n added to the diagonal, so
// inverses and solves stay finite.
struct Inputs {
    // Flat arrays with a fixed stride per item: 16 doubles for mat4, 9 for mat3, 12 for affine, 4
    // for vec4 and the quaternions, 3 for the vectors, 1 for angle and t. The make functions index
    // them as stride * i, so a new kind of input has to append the same number of doubles for each
    // item.
    Items<double> mat4A, mat4B, mat3A, mat3B, affineA, affineB;
    Items<double> vec4, vec3A, vec3B, axis, angle, fromUnit, toUnit;
    // Unit quaternions (w, x, y, z), slerp parameters in [0, 1), rotation
    // maps column by column, the parameters of perspective maps, and eyes
    // (at distance 5 to 15 from the origin) looking at points near it.
    Items<double> quatA, quatB, t, rotation, eye;
    Items<Perspective> perspective;
};

// Appends one n by n matrix in column order. With draws in [-1, 1) a 4x4 diagonal entry lies in
// [3, 5), while the three others in its column add up to at most 3 in magnitude. This diagonal
// weight is what keeps the matrices well away from singular.
void appendMatrix(Random& random, Items<double>& out, int n)
{
    for (int column = 0; column < n; ++column) {
        for (int row = 0; row < n; ++row) {
            out.push_back(random.next() + (row == column ? n : 0.0));
        }
    }
}

// Draws points from the cube until one falls inside the unit ball, then scales it to length 1.
// Scaling cube points directly would favour the directions of the corners. For example (0.6, 0,
// 0.6) has squared length 0.72 and is kept, while (0.9, 0.9, 0.9) has 2.43 and is drawn again. The
// lower bound 0.01 avoids dividing by a length close to 0.
void unitVector(Random& random, double (&v)[3])
{
    double normSq;
    do {
        for (double& c : v) {
            c = random.next();
        }
        normSq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    } while (normSq < 0.01 || normSq > 1.0);
    const double norm = std::sqrt(normSq);
    for (double& c : v) {
        c /= norm;
    }
}

// The same rejection as unitVector in four dimensions, which spreads the quaternions evenly over
// the unit sphere. The first of the four appended numbers is used as w by all three make
// functions.
void unitQuaternion(Random& random, Items<double>& out)
{
    double q[4], normSq;
    do {
        for (double& c : q) {
            c = random.next();
        }
        normSq = ((q[0] * q[0] + q[1] * q[1]) + q[2] * q[2]) + q[3] * q[3];
    } while (normSq < 0.01 || normSq > 1.0);
    for (double c : q) {
        out.push_back(c / std::sqrt(normSq));
    }
}

// From a generator of their own, so that the inputs of the other rows stay
// what they were.
void appendEverydayInputs(Inputs& in)
{
    // A fixed seed gives the same inputs on every run. The number of draws per item varies because
    // of the rejection loops, so inserting a draw anywhere in this loop changes all the values
    // after it.
    Random random(20261225);
    for (std::size_t i = 0; i < kItems; ++i) {
        unitQuaternion(random, in.quatA);
        unitQuaternion(random, in.quatB);
        // Maps a draw from [-1, 1) to [0, 1): -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75.
        in.t.push_back(0.5 * (random.next() + 1.0));
        double u[3];
        unitVector(random, u);
        // The rotation inputs are made by the library itself and handed to all three libraries as
        // the same nine numbers, so the rows that read them compare like with like. The angle lies
        // within 3 radians either way, short of a half turn.
        const RotationMapR3 r = RotationAxisAngle(3.0 * random.next(), VectorR3(u[0], u[1], u[2]));
        // Reads the map as nine doubles in a row from m11, which relies on the entries lying one
        // after another, column by column.
        in.rotation.insert(in.rotation.end(), &r.m11, &r.m11 + 9);
        // The ranges are 0.5 to 1.5 for the field of view, 1 to 2 for the aspect, 0.1 to 0.9 for
        // near and 50 to 150 for far, so near is below far and neither is 0. Braces fix the order
        // of the four draws from left to right; the arguments of a function call could be
        // evaluated in any order and give other inputs.
        in.perspective.push_back(Perspective{1.0 + 0.5 * random.next(), 1.5 + 0.5 * random.next(),
                                             0.5 + 0.4 * random.next(),
                                             100.0 + 50.0 * random.next()});
        unitVector(random, u);
        // The direction u is scaled by 5 to 15. The points looked at are the vec3A items, whose
        // components stay within 1 of the origin, so eye and target do not coincide.
        const double distance = 10.0 + 5.0 * random.next();
        for (double c : u) {
            in.eye.push_back(distance * c);
        }
    }
}

Inputs makeInputs()
{
    // All arrays drawn in this function share one generator, so their values depend on the order
    // of the statements below. Reordering them, or adding a draw, changes the inputs of the rows
    // and makes new times incomparable with old ones.
    Random random(20261224);
    Inputs in;
    for (std::size_t i = 0; i < kItems; ++i) {
        appendMatrix(random, in.mat4A, 4);
        appendMatrix(random, in.mat4B, 4);
        appendMatrix(random, in.mat3A, 3);
        appendMatrix(random, in.mat3B, 3);
        // Each affine map is nine doubles of linear part followed by three of translation, which
        // is the 3x4 matrix column by column. The translation lies within 10 either way, so a
        // mistake in handling it shows up clearly in the agreement check.
        for (Items<double>* affine : {&in.affineA, &in.affineB}) {
            appendMatrix(random, *affine, 3);
            for (int k = 0; k < 3; ++k) {
                affine->push_back(10.0 * random.next());
            }
        }
        for (int k = 0; k < 4; ++k) {
            in.vec4.push_back(random.next());
        }
        for (int k = 0; k < 3; ++k) {
            in.vec3A.push_back(random.next());
            in.vec3B.push_back(random.next());
        }
        double u[3];
        unitVector(random, u);
        in.axis.insert(in.axis.end(), u, u + 3);
        in.angle.push_back(3.0 * random.next());
        // Away from parallel and opposite, so every library takes its general path.
        double from[3], to[3], dot;
        // Draws pairs until the angle between them is more than about 8 degrees away from 0 and
        // from 180, as cos 8.1 degrees is about 0.99. The two vectors are unit, so dot is the
        // cosine itself.
        do {
            unitVector(random, from);
            unitVector(random, to);
            dot = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
        } while (dot > 0.99 || dot < -0.99);
        in.fromUnit.insert(in.fromUnit.end(), from, from + 3);
        in.toUnit.insert(in.toUnit.end(), to, to + 3);
    }
    // Comes last but does not touch the generator above, so it could be extended without changing
    // the arrays already filled.
    appendEverydayInputs(in);
    return in;
}

const Inputs& inputs()
{
    // Built on the first call, which main makes after it has handled the array offset. Later
    // callers, including the register functions, get the same object, so references into it stay
    // valid until the program ends.
    static const Inputs in = makeInputs();
    return in;
}

// The loops. Each instance is a function of its own that the optimiser sees
// whole, with the operation inlined into it, and that nothing folds away:
// inputs and outputs are reached through pointers it is given.
template <class In, class Out, class Op>
__attribute__((noinline)) void loop1(const In* in, Out* out, std::size_t n, Op op)
{
    // The operator is a template parameter, so each lambda type gives an instance of its own in
    // which the call can be inlined. Passing a function pointer or a std::function instead would
    // put a call into every step and time that call rather than the operation.
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = op(in[k]);
    }
}

template <class InA, class InB, class Out, class Op>
__attribute__((noinline)) void loop2(const InA* a, const InB* b, Out* out, std::size_t n, Op op)
{
    // As loop1, with two inputs of possibly different types, such as a matrix and a vector or an
    // axis and an angle. Results are stored by assignment, so an operator should return a finished
    // value of the output's kind.
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k]);
    }
}

template <class InA, class InB, class InC, class Out, class Op>
__attribute__((noinline)) void loop3(const InA* a, const InB* b, const InC* c, Out* out,
                                     std::size_t n, Op op)
{
    // As loop2 with a third input, used for blends with a parameter, for eye, centre and up, and
    // for matrix, axis and angle.
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k], c[k]);
    }
}

// Values in a fixed order for the agreement check: vectors by component,
// matrices column by column, affine maps as their 3x4 matrix column by column.
using Values = std::vector<double>;

// The overloads of put reduce every result type to doubles in one agreed order, which lets agree
// compare libraries without knowing their types. A new result type needs an overload for each
// library that returns it, all with the same order and the same count per item.
void put(Values& r, double v)
{
    r.push_back(v);
}
void put(Values& r, const VectorR3& v)
{
    r.insert(r.end(), {v.x, v.y, v.z});
}
void put(Values& r, const VectorR4& v)
{
    r.insert(r.end(), {v.x, v.y, v.z, v.w});
}
void put(Values& r, const Matrix3x3& m)
{
    // Reads nine doubles from m11 onwards, relying on the entries being contiguous and in column
    // order. Taking the base type lets the general and the rotation maps share this overload.
    r.insert(r.end(), &m.m11, &m.m11 + 9);
}
void put(Values& r, const Matrix4x4& m)
{
    // Sixteen contiguous doubles in column order, under the same assumption about the layout as
    // for the 3x3 matrix.
    r.insert(r.end(), &m.m11, &m.m11 + 16);
}
void put(Values& r, const AffineMapR3& a)
{
    // Names the entries one by one, so the order of the output does not hang on how the affine map
    // stores them: three columns of the linear part, then the translation, twelve numbers in all.
    r.insert(r.end(),
             {a.m11, a.m21, a.m31, a.m12, a.m22, a.m32, a.m13, a.m23, a.m33, a.m14, a.m24, a.m34});
}
template <int C, int R> void put(Values& r, const glm::mat<C, R, double>& m)
{
    // GLM's first index is the column and C is the number of columns, so a dmat4x3 gives four
    // columns of three numbers, the same twelve an affine map gives.
    for (int column = 0; column < C; ++column) {
        for (int row = 0; row < R; ++row) {
            r.push_back(m[column][row]);
        }
    }
}
template <int N> void put(Values& r, const glm::vec<N, double>& v)
{
    for (int k = 0; k < N; ++k) {
        r.push_back(v[k]);
    }
}
template <class Derived> void put(Values& r, const Eigen::MatrixBase<Derived>& m)
{
    // Walks columns outside and rows inside, whatever the storage order of the expression. A
    // vector has one column and so comes out component by component. Taking MatrixBase also
    // accepts blocks, which the affine overload below uses.
    for (Eigen::Index column = 0; column < m.cols(); ++column) {
        for (Eigen::Index row = 0; row < m.rows(); ++row) {
            r.push_back(m(row, column));
        }
    }
}
void put(Values& r, const Eigen::Affine3d& a)
{
    // Drops the constant last row, leaving the twelve numbers of the 3x4 part, as for the
    // library's affine map.
    put(r, a.matrix().topRows<3>());
}
// Quaternions as (w, x, y, z).
void put(Values& r, const Quaternion& q)
{
    // The members are named rather than copied as a block because the libraries store them
    // differently: Eigen keeps x, y, z, w in memory although its constructor takes w first.
    r.insert(r.end(), {q.w, q.x, q.y, q.z});
}
void put(Values& r, const glm::dquat& q)
{
    r.insert(r.end(), {q.w, q.x, q.y, q.z});
}
void put(Values& r, const Eigen::Quaterniond& q)
{
    r.insert(r.end(), {q.w(), q.x(), q.y(), q.z()});
}

// Flattens a whole output array. The length is the item count times the numbers per item, so 4096
// quaternions give 16384 doubles, and a library that yields another count per item fails the size
// test in agree.
template <class Array> Values valuesOf(const Array& out)
{
    Values r;
    for (const auto& item : out) {
        put(r, item);
    }
    return r;
}

// What a batch costs at the least, per item, for the floor beside its time.
struct Cost {
    // Operation counts of one item, and the bytes read plus the bytes written for it. floorOf
    // divides the counts by the measured rates; bytes is used for the printed text, while the time
    // of moving them comes from the copy loop.
    double multiplies, adds, roots, divides, bytes;
};

// One line of a table. run holds the timed loops and values reads back what the latest run wrote,
// both indexed by library. An empty run means that the library has no such operation. batch and
// valueForm decide which of the three tables the row appears in.
struct Row {
    std::string title;
    std::function<void()> run[kLibraries];
    std::function<Values()> values[kLibraries];
    bool batch = false;
    Cost cost{};
    // The batch's input and output, whose bytes the floor's copies move.
    const void* copyIn = nullptr;
    // Not const, since the copy loop and memcpy write here: they overwrite this library's results
    // for the row, so the results have to be compared before any copying, as check does by not
    // copying at all.
    void* copyOut = nullptr;
    std::size_t copyBytes = 0;
    // A compound operator's row: the library's value form of the same result,
    // timed in turn with the three loops.
    std::function<void()> valueForm;
    // Reads the value form's own output array, so that check can compare it with the compound
    // form's results after both have run.
    std::function<Values()> valueFormValues;
};

// A deque, so that the reference addRow returns stays valid as rows are added.
// A row Eigen has no operation for leaves its Eigen loop empty.
std::deque<Row>& rows()
{
    // Function-local, so it exists by the time the first register function needs it. The order of
    // registration is the order of the printed lines.
    static std::deque<Row> all;
    return all;
}

// Registers a row whose three loops write into out (one vector per library).
template <class OutV, class OutG, class OutE>
Row& addRow(const std::string& title, OutV& outV, OutG& outG, OutE& outE, std::function<void()> v,
            std::function<void()> g, std::function<void()> e)
{
    // The three functions passed in are stored, not run. They and the value readers refer to the
    // output arrays, so those have to outlive the row: they belong to main or are static.
    Row row;
    row.title = title;
    row.run[0] = std::move(v);
    row.run[1] = std::move(g);
    row.run[2] = std::move(e);
    // Reads the output array at the time of the call. Many rows write into the same array, vec3Out
    // for instance, so the values of a row are right only between its own run and the next row's.
    row.values[0] = [&outV] { return valuesOf(outV); };
    row.values[1] = [&outG] { return valuesOf(outG); };
    row.values[2] = [&outE] { return valuesOf(outE); };
    rows().push_back(std::move(row));
    // The reference lets the caller replace a values function or fill in the batch or compound
    // fields after registration.
    return rows().back();
}

// A row of an operation GLM has and Eigen has not.
template <class OutV, class OutG>
void addGlmRow(const std::string& title, OutV& outV, OutG& outG, std::function<void()> v,
               std::function<void()> g)
{
    // Leaves run[2] and values[2] empty. An empty std::function tests as false, and that is how
    // check and report skip Eigen for the row.
    Row row;
    row.title = title;
    row.run[0] = std::move(v);
    row.run[1] = std::move(g);
    row.values[0] = [&outV] { return valuesOf(outV); };
    row.values[1] = [&outG] { return valuesOf(outG); };
    rows().push_back(std::move(row));
}

// Each library's inputs in its own types, and its outputs.
struct VarnoloData {
    // The inputs are filled once and are not written by the loops; the arrays ending in Out are
    // scratch space shared by all rows whose result has that type. GlmData and EigenData mirror
    // these names, so the three lambdas of a row read alike.
    Items<LinearMapR4> mat4A, mat4B, mat4Out;
    Items<LinearMapR3> mat3A, mat3B, mat3Out;
    Items<RotationMapR3> rotationOut;
    Items<AffineMapR3> affineA, affineB, affineOut;
    Items<VectorR4> vec4, vec4Out;
    Items<VectorR3> vec3A, vec3B, axis, fromUnit, toUnit, vec3Out;
    Items<double> angle, scalarOut;
    Items<Quaternion> quatA, quatB, quatOut;
    Items<RotationMapR3> rotation;
    Items<VectorR3> eye;
    Items<double> t;
};

struct GlmData {
    // affineA, affineB and affineOut are full 4x4 matrices here, so rows that write affineOut must
    // replace their value reader to compare twelve numbers and not sixteen.
    Items<glm::dmat4> mat4A, mat4B, mat4Out, affineA, affineB, affineOut;
    Items<glm::dmat3> mat3A, mat3B, mat3Out;
    Items<glm::dvec4> vec4, vec4Out;
    Items<glm::dvec3> vec3A, vec3B, axis, fromUnit, toUnit, vec3Out;
    Items<double> angle, scalarOut;
    Items<glm::dquat> quatA, quatB, quatOut;
    Items<glm::dmat3> rotation;
    Items<glm::dvec3> eye;
    Items<double> t;
};

struct EigenData {
    // Eigen's fixed-size types may ask for more than 16 bytes of alignment, depending on the
    // compile flags. The allocator honours that by leaving out the offset for them.
    Items<Eigen::Matrix4d> mat4A, mat4B, mat4Out;
    Items<Eigen::Matrix3d> mat3A, mat3B, mat3Out;
    Items<Eigen::Affine3d> affineA, affineB, affineOut;
    Items<Eigen::Vector4d> vec4, vec4Out;
    Items<Eigen::Vector3d> vec3A, vec3B, axis, fromUnit, toUnit, vec3Out;
    Items<double> angle, scalarOut;
    Items<Eigen::Quaterniond> quatA, quatB, quatOut;
    Items<Eigen::Matrix3d> rotation;
    Items<double> t;
};

// Item i of a flat array of triples: item 2 is read from indices 6, 7 and 8.
VectorR3 varnoloVec3(const Items<double>& d, std::size_t i)
{
    return VectorR3(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

VarnoloData makeVarnolo(const Inputs& in)
{
    // Turns the shared doubles into this library's types. GLM and Eigen get theirs from the same
    // indices, so item i is the same matrix, vector or quaternion in all three.
    VarnoloData d;
    for (std::size_t i = 0; i < kItems; ++i) {
        const double* a = &in.mat4A[16 * i];
        const double* b = &in.mat4B[16 * i];
        // The constructor is given the entries in the order in which the inputs are stored, column
        // by column: a[0] to a[3] are the first column. Passing them row by row would transpose
        // this library's matrices and not the others'.
        d.mat4A.emplace_back(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                             a[11], a[12], a[13], a[14], a[15]);
        d.mat4B.emplace_back(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10],
                             b[11], b[12], b[13], b[14], b[15]);
        const double* c = &in.mat3A[9 * i];
        const double* e = &in.mat3B[9 * i];
        d.mat3A.emplace_back(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
        d.mat3B.emplace_back(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
        const double* f = &in.affineA[12 * i];
        const double* g = &in.affineB[12 * i];
        // Twelve arguments: nine of the linear part by columns, then f[9] to f[11], the
        // translation.
        d.affineA.emplace_back(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                               f[11]);
        d.affineB.emplace_back(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10],
                               g[11]);
        d.vec4.emplace_back(in.vec4[4 * i], in.vec4[4 * i + 1], in.vec4[4 * i + 2],
                            in.vec4[4 * i + 3]);
        d.vec3A.push_back(varnoloVec3(in.vec3A, i));
        d.vec3B.push_back(varnoloVec3(in.vec3B, i));
        d.axis.push_back(varnoloVec3(in.axis, i));
        d.fromUnit.push_back(varnoloVec3(in.fromUnit, i));
        d.toUnit.push_back(varnoloVec3(in.toUnit, i));
        const double* qa = &in.quatA[4 * i];
        const double* qb = &in.quatB[4 * i];
        d.quatA.emplace_back(qa[0], qa[1], qa[2], qa[3]);
        d.quatB.emplace_back(qb[0], qb[1], qb[2], qb[3]);
        const double* r = &in.rotation[9 * i];
        // Builds the rotation map from nine stored entries instead of from axis and angle again,
        // so that all three libraries start from identical bits.
        d.rotation.emplace_back(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
        d.eye.push_back(varnoloVec3(in.eye, i));
    }
    d.angle = in.angle;
    d.t = in.t;
    d.quatOut.resize(kItems);
    d.mat4Out.resize(kItems);
    d.mat3Out.resize(kItems);
    d.rotationOut.resize(kItems);
    // Copying gives the array its length; the contents are overwritten by a row before they are
    // read.
    d.affineOut = d.affineA;
    d.vec4Out.resize(kItems);
    d.vec3Out.resize(kItems);
    d.scalarOut.resize(kItems);
    return d;
}

glm::dvec3 glmVec3(const Items<double>& d, std::size_t i)
{
    return glm::dvec3(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

// GLM has no affine type: a dmat4 with the last row (0, 0, 0, 1).
glm::dmat4 glmAffine(const Items<double>& d, std::size_t i)
{
    // Starts from the identity, whose last row is already 0, 0, 0, 1, and fills in the upper three
    // rows. Entry (row 2, column 3) of item 1 comes from index 12 + 9 + 2 = 23.
    glm::dmat4 a(1.0);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            a[column][row] = d[12 * i + 3 * column + row];
        }
    }
    return a;
}

GlmData makeGlm(const Inputs& in)
{
    GlmData d;
    for (std::size_t i = 0; i < kItems; ++i) {
        // make_mat4 reads sixteen doubles in column order, the order of the inputs, so no
        // transposition is needed.
        d.mat4A.push_back(glm::make_mat4(&in.mat4A[16 * i]));
        d.mat4B.push_back(glm::make_mat4(&in.mat4B[16 * i]));
        d.mat3A.push_back(glm::make_mat3(&in.mat3A[9 * i]));
        d.mat3B.push_back(glm::make_mat3(&in.mat3B[9 * i]));
        d.affineA.push_back(glmAffine(in.affineA, i));
        d.affineB.push_back(glmAffine(in.affineB, i));
        d.vec4.emplace_back(in.vec4[4 * i], in.vec4[4 * i + 1], in.vec4[4 * i + 2],
                            in.vec4[4 * i + 3]);
        d.vec3A.push_back(glmVec3(in.vec3A, i));
        d.vec3B.push_back(glmVec3(in.vec3B, i));
        d.axis.push_back(glmVec3(in.axis, i));
        d.fromUnit.push_back(glmVec3(in.fromUnit, i));
        d.toUnit.push_back(glmVec3(in.toUnit, i));
        const double* qa = &in.quatA[4 * i];
        const double* qb = &in.quatB[4 * i];
        // The constructor takes w first, which matches the stored order w, x, y, z.
        d.quatA.emplace_back(qa[0], qa[1], qa[2], qa[3]);
        d.quatB.emplace_back(qb[0], qb[1], qb[2], qb[3]);
        d.rotation.push_back(glm::make_mat3(&in.rotation[9 * i]));
        d.eye.push_back(glmVec3(in.eye, i));
    }
    d.angle = in.angle;
    d.t = in.t;
    d.quatOut.resize(kItems);
    d.mat4Out.resize(kItems);
    // Full matrices, like the affine inputs: GLM's loops compute and store sixteen doubles where
    // this library and its affine type need twelve.
    d.affineOut.resize(kItems);
    d.mat3Out.resize(kItems);
    d.vec4Out.resize(kItems);
    d.vec3Out.resize(kItems);
    d.scalarOut.resize(kItems);
    return d;
}

Eigen::Vector3d eigenVec3(const Items<double>& d, std::size_t i)
{
    return Eigen::Vector3d(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

Eigen::Affine3d eigenAffine(const Items<double>& d, std::size_t i)
{
    Eigen::Affine3d a;
    // An Affine3d is not initialised by its default constructor, so the identity is set first to
    // give the last row 0, 0, 0, 1. The next statement fills the 3x4 part from a column-order view
    // of the twelve inputs.
    a.matrix().setIdentity();
    a.matrix().topRows<3>() = Eigen::Map<const Eigen::Matrix<double, 3, 4>>(&d[12 * i]);
    return a;
}

EigenData makeEigen(const Inputs& in)
{
    EigenData d;
    for (std::size_t i = 0; i < kItems; ++i) {
        // A Map views the sixteen doubles as a column-order matrix without copying; the element is
        // then constructed from it. The view assumes no alignment, which suits an address in the
        // middle of the flat array.
        d.mat4A.push_back(Eigen::Map<const Eigen::Matrix4d>(&in.mat4A[16 * i]));
        d.mat4B.push_back(Eigen::Map<const Eigen::Matrix4d>(&in.mat4B[16 * i]));
        d.mat3A.push_back(Eigen::Map<const Eigen::Matrix3d>(&in.mat3A[9 * i]));
        d.mat3B.push_back(Eigen::Map<const Eigen::Matrix3d>(&in.mat3B[9 * i]));
        d.affineA.push_back(eigenAffine(in.affineA, i));
        d.affineB.push_back(eigenAffine(in.affineB, i));
        d.vec4.push_back(Eigen::Map<const Eigen::Vector4d>(&in.vec4[4 * i]));
        d.vec3A.push_back(eigenVec3(in.vec3A, i));
        d.vec3B.push_back(eigenVec3(in.vec3B, i));
        d.axis.push_back(eigenVec3(in.axis, i));
        d.fromUnit.push_back(eigenVec3(in.fromUnit, i));
        d.toUnit.push_back(eigenVec3(in.toUnit, i));
        const double* qa = &in.quatA[4 * i];
        const double* qb = &in.quatB[4 * i];
        // Quaterniond's constructor takes w, x, y, z although the object stores w last. Filling it
        // through coeffs() or a Map would need the other order.
        d.quatA.emplace_back(qa[0], qa[1], qa[2], qa[3]);
        d.quatB.emplace_back(qb[0], qb[1], qb[2], qb[3]);
        d.rotation.push_back(Eigen::Map<const Eigen::Matrix3d>(&in.rotation[9 * i]));
    }
    d.angle = in.angle;
    d.t = in.t;
    d.quatOut.resize(kItems);
    d.mat4Out.resize(kItems);
    d.mat3Out.resize(kItems);
    d.affineOut.resize(kItems);
    d.vec4Out.resize(kItems);
    d.vec3Out.resize(kItems);
    d.scalarOut.resize(kItems);
    return d;
}

void registerRows(VarnoloData& v, GlmData& g, EigenData& e)
{
    // The lambdas run long after this function has returned. n is a constant known at compile
    // time, so they use its value and do not hold a reference to it; were it computed at run time,
    // the captures by reference would dangle. v, g and e refer to objects of main, which are still
    // alive then. The same holds in the other register functions.
    const std::size_t n = kItems;

    addRow(
        "4x4 product as a value", v.mat4Out, g.mat4Out, e.mat4Out,
        [&] {
            loop2(v.mat4A.data(), v.mat4B.data(), v.mat4Out.data(), n,
                  [](const LinearMapR4& a, const LinearMapR4& b) { return a * b; });
        },
        [&] {
            loop2(g.mat4A.data(), g.mat4B.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& a, const glm::dmat4& b) { return a * b; });
        },
        [&] {
            // The spelled-out return type makes Eigen compute the product inside the lambda. A
            // deduced type would return an unevaluated expression referring to the operands, to be
            // computed later in the loop's assignment. The other Eigen lambdas that name a matrix,
            // vector or map as result do so for this reason.
            loop2(e.mat4A.data(), e.mat4B.data(), e.mat4Out.data(), n,
                  [](const Eigen::Matrix4d& a, const Eigen::Matrix4d& b) -> Eigen::Matrix4d {
                      return a * b;
                  });
        });

    addRow(
        "4x4 determinant", v.scalarOut, g.scalarOut, e.scalarOut,
        [&] {
            loop1(v.mat4A.data(), v.scalarOut.data(), n,
                  [](const LinearMapR4& a) { return a.Determinant(); });
        },
        [&] {
            loop1(g.mat4A.data(), g.scalarOut.data(), n,
                  [](const glm::dmat4& a) { return glm::determinant(a); });
        },
        [&] {
            loop1(e.mat4A.data(), e.scalarOut.data(), n,
                  [](const Eigen::Matrix4d& a) { return a.determinant(); });
        });

    addRow(
        "cross product of 3D vectors", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            loop2(v.vec3A.data(), v.vec3B.data(), v.vec3Out.data(), n,
                  [](const VectorR3& a, const VectorR3& b) {
                      // With vectors on both sides, *= is the cross product in place, so the first
                      // operand is copied to leave the input array untouched. The compound rows
                      // time the same operator directly on the output array, and beside it the
                      // value form Cross.
                      VectorR3 c = a;
                      c *= b;
                      return c;
                  });
        },
        [&] {
            loop2(g.vec3A.data(), g.vec3B.data(), g.vec3Out.data(), n,
                  [](const glm::dvec3& a, const glm::dvec3& b) { return glm::cross(a, b); });
        },
        [&] {
            loop2(e.vec3A.data(), e.vec3B.data(), e.vec3Out.data(), n,
                  [](const Eigen::Vector3d& a, const Eigen::Vector3d& b) -> Eigen::Vector3d {
                      return a.cross(b);
                  });
        });

    addRow(
        "4x4 map times a 4D vector", v.vec4Out, g.vec4Out, e.vec4Out,
        [&] {
            // One matrix serves all items. It is copied into a local and captured by value, so the
            // compiler knows that storing results cannot change it and may keep its entries in
            // registers throughout the loop. The peers' loops hold theirs the same way.
            const LinearMapR4 m = v.mat4A[0];
            loop1(v.vec4.data(), v.vec4Out.data(), n, [m](const VectorR4& x) { return m * x; });
        },
        [&] {
            const glm::dmat4 m = g.mat4A[0];
            loop1(g.vec4.data(), g.vec4Out.data(), n, [m](const glm::dvec4& x) { return m * x; });
        },
        [&] {
            const Eigen::Matrix4d m = e.mat4A[0];
            loop1(e.vec4.data(), e.vec4Out.data(), n,
                  [m](const Eigen::Vector4d& x) -> Eigen::Vector4d { return m * x; });
        });

    addRow(
        "3x3 product", v.mat3Out, g.mat3Out, e.mat3Out,
        [&] {
            loop2(v.mat3A.data(), v.mat3B.data(), v.mat3Out.data(), n,
                  [](const LinearMapR3& a, const LinearMapR3& b) { return a * b; });
        },
        [&] {
            loop2(g.mat3A.data(), g.mat3B.data(), g.mat3Out.data(), n,
                  [](const glm::dmat3& a, const glm::dmat3& b) { return a * b; });
        },
        [&] {
            loop2(e.mat3A.data(), e.mat3B.data(), e.mat3Out.data(), n,
                  [](const Eigen::Matrix3d& a, const Eigen::Matrix3d& b) -> Eigen::Matrix3d {
                      return a * b;
                  });
        });

    addRow(
        "3x3 inverse", v.mat3Out, g.mat3Out, e.mat3Out,
        [&] {
            loop1(v.mat3A.data(), v.mat3Out.data(), n,
                  [](const LinearMapR3& a) { return a.Inverse(); });
        },
        [&] {
            loop1(g.mat3A.data(), g.mat3Out.data(), n,
                  [](const glm::dmat3& a) { return glm::inverse(a); });
        },
        [&] {
            loop1(e.mat3A.data(), e.mat3Out.data(), n,
                  [](const Eigen::Matrix3d& a) -> Eigen::Matrix3d { return a.inverse(); });
        });

    addRow(
        "rotation from a unit axis and an angle", v.rotationOut, g.mat3Out, e.mat3Out,
        [&] {
            // The library takes the angle first and the axis second, the reverse of the order in
            // which the loop passes its inputs. All three assume that the axis has length 1, as
            // unitVector gives it.
            loop2(v.axis.data(), v.angle.data(), v.rotationOut.data(), n,
                  [](const VectorR3& u, double theta) { return RotationAxisAngle(theta, u); });
        },
        [&] {
            loop2(g.axis.data(), g.angle.data(), g.mat3Out.data(), n,
                  [](const glm::dvec3& u, double theta) {
                      return glm::mat3_cast(glm::angleAxis(theta, u));
                  });
        },
        [&] {
            loop2(e.axis.data(), e.angle.data(), e.mat3Out.data(), n,
                  [](const Eigen::Vector3d& u, double theta) -> Eigen::Matrix3d {
                      return Eigen::AngleAxisd(theta, u).toRotationMatrix();
                  });
        });

    addRow(
        "rotation taking one vector to another", v.rotationOut, g.mat3Out, e.mat3Out,
        [&] {
            loop2(v.fromUnit.data(), v.toUnit.data(), v.rotationOut.data(), n,
                  [](const VectorR3& a, const VectorR3& b) { return RotateToMap(a, b); });
        },
        [&] {
            // GLM and Eigen go from the two vectors to a quaternion and from there to a matrix,
            // whereas this library returns the matrix in one call. The rounding differs, which the
            // tolerance in agree allows for.
            loop2(g.fromUnit.data(), g.toUnit.data(), g.mat3Out.data(), n,
                  [](const glm::dvec3& a, const glm::dvec3& b) {
                      return glm::mat3_cast(glm::rotation(a, b));
                  });
        },
        [&] {
            loop2(e.fromUnit.data(), e.toUnit.data(), e.mat3Out.data(), n,
                  [](const Eigen::Vector3d& a, const Eigen::Vector3d& b) -> Eigen::Matrix3d {
                      return Eigen::Quaterniond::FromTwoVectors(a, b).toRotationMatrix();
                  });
        });

    addRow(
        "3x3 determinant", v.scalarOut, g.scalarOut, e.scalarOut,
        [&] {
            loop1(v.mat3A.data(), v.scalarOut.data(), n,
                  [](const LinearMapR3& a) { return a.Determinant(); });
        },
        [&] {
            loop1(g.mat3A.data(), g.scalarOut.data(), n,
                  [](const glm::dmat3& a) { return glm::determinant(a); });
        },
        [&] {
            loop1(e.mat3A.data(), e.scalarOut.data(), n,
                  [](const Eigen::Matrix3d& a) { return a.determinant(); });
        });

    addRow(
        "4x4 inverse", v.mat4Out, g.mat4Out, e.mat4Out,
        [&] {
            loop1(v.mat4A.data(), v.mat4Out.data(), n,
                  [](const LinearMapR4& a) { return a.Inverse(); });
        },
        [&] {
            loop1(g.mat4A.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& a) { return glm::inverse(a); });
        },
        [&] {
            loop1(e.mat4A.data(), e.mat4Out.data(), n,
                  [](const Eigen::Matrix4d& a) -> Eigen::Matrix4d { return a.inverse(); });
        });

    addRow(
        "3x3 solve", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            loop2(v.mat3A.data(), v.vec3A.data(), v.vec3Out.data(), n,
                  [](const LinearMapR3& a, const VectorR3& b) { return a.Solve(b); });
        },
        [&] {
            // GLM has no solver for small systems, so its loop does what a program would write,
            // inverse times right-hand side. Eigen's loop does the same with its closed-form 3x3
            // inverse.
            loop2(g.mat3A.data(), g.vec3A.data(), g.vec3Out.data(), n,
                  [](const glm::dmat3& a, const glm::dvec3& b) { return glm::inverse(a) * b; });
        },
        [&] {
            loop2(e.mat3A.data(), e.vec3A.data(), e.vec3Out.data(), n,
                  [](const Eigen::Matrix3d& a, const Eigen::Vector3d& b) -> Eigen::Vector3d {
                      return a.inverse() * b;
                  });
        });

    addRow(
        "dot product of 3D vectors", v.scalarOut, g.scalarOut, e.scalarOut,
        [&] {
            // The operator ^ between two vectors is the dot product here. It binds more loosely
            // than comparison and arithmetic operators, so inside a longer expression it needs
            // parentheses.
            loop2(v.vec3A.data(), v.vec3B.data(), v.scalarOut.data(), n,
                  [](const VectorR3& a, const VectorR3& b) { return a ^ b; });
        },
        [&] {
            loop2(g.vec3A.data(), g.vec3B.data(), g.scalarOut.data(), n,
                  [](const glm::dvec3& a, const glm::dvec3& b) { return glm::dot(a, b); });
        },
        [&] {
            loop2(e.vec3A.data(), e.vec3B.data(), e.scalarOut.data(), n,
                  [](const Eigen::Vector3d& a, const Eigen::Vector3d& b) { return a.dot(b); });
        });

    addRow(
        "normalise 3D vectors", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            // Normalize works in place and gives back the vector, so it is applied to a copy and
            // the input array stays as it was for the other rows.
            loop1(v.vec3A.data(), v.vec3Out.data(), n, [](const VectorR3& a) {
                VectorR3 c = a;
                return c.Normalize();
            });
        },
        [&] {
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [](const glm::dvec3& a) { return glm::normalize(a); });
        },
        [&] {
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [](const Eigen::Vector3d& a) -> Eigen::Vector3d { return a.normalized(); });
        });

    // The reference is kept because GLM's value reader has to be replaced after registration.
    Row& compose = addRow(
        "affine composition", v.affineOut, g.affineOut, e.affineOut,
        [&] {
            loop2(v.affineA.data(), v.affineB.data(), v.affineOut.data(), n,
                  [](const AffineMapR3& a, const AffineMapR3& b) { return a * b; });
        },
        [&] {
            loop2(g.affineA.data(), g.affineB.data(), g.affineOut.data(), n,
                  [](const glm::dmat4& a, const glm::dmat4& b) { return a * b; });
        },
        [&] {
            loop2(e.affineA.data(), e.affineB.data(), e.affineOut.data(), n,
                  [](const Eigen::Affine3d& a, const Eigen::Affine3d& b) -> Eigen::Affine3d {
                      return a * b;
                  });
        });
    // GLM's affine maps are dmat4: compare their 3x4 part.
    compose.values[1] = [&g] {
        // The default reader would give 4096 * 16 numbers against the 4096 * 12 of the others, and
        // agree would reject the row on its size. Converting to dmat4x3 keeps four columns of
        // three rows, that is, drops the last row.
        Values r;
        for (const glm::dmat4& m : g.affineOut) {
            put(r, glm::dmat4x3(m));
        }
        return r;
    };
}

// The everyday operations that GLM and Eigen have too.
void registerEverydayRows(VarnoloData& v, GlmData& g, EigenData& e)
{
    const std::size_t n = kItems;

    addRow(
        "quaternion product", v.quatOut, g.quatOut, e.quatOut,
        [&] {
            loop2(v.quatA.data(), v.quatB.data(), v.quatOut.data(), n,
                  [](const Quaternion& a, const Quaternion& b) { return a * b; });
        },
        [&] {
            loop2(g.quatA.data(), g.quatB.data(), g.quatOut.data(), n,
                  [](const glm::dquat& a, const glm::dquat& b) { return a * b; });
        },
        [&] {
            loop2(e.quatA.data(), e.quatB.data(), e.quatOut.data(), n,
                  [](const Eigen::Quaterniond& a,
                     const Eigen::Quaterniond& b) -> Eigen::Quaterniond { return a * b; });
        });

    addRow(
        "quaternion times a 3D vector", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            loop2(v.quatA.data(), v.vec3A.data(), v.vec3Out.data(), n,
                  [](const Quaternion& q, const VectorR3& x) { return q * x; });
        },
        [&] {
            loop2(g.quatA.data(), g.vec3A.data(), g.vec3Out.data(), n,
                  [](const glm::dquat& q, const glm::dvec3& x) { return q * x; });
        },
        [&] {
            loop2(e.quatA.data(), e.vec3A.data(), e.vec3Out.data(), n,
                  [](const Eigen::Quaterniond& q, const Eigen::Vector3d& x) -> Eigen::Vector3d {
                      return q * x;
                  });
        });

    addRow(
        "quaternion slerp", v.quatOut, g.quatOut, e.quatOut,
        [&] {
            // Blends quatA[k] and quatB[k] by t[k] in [0, 1). Eigen's slerp is a member that takes
            // the parameter before the second quaternion, so its lambda swaps the last two
            // arguments.
            loop3(
                v.quatA.data(), v.quatB.data(), v.t.data(), v.quatOut.data(), n,
                [](const Quaternion& a, const Quaternion& b, double t) { return Slerp(a, b, t); });
        },
        [&] {
            loop3(g.quatA.data(), g.quatB.data(), g.t.data(), g.quatOut.data(), n,
                  [](const glm::dquat& a, const glm::dquat& b, double t) {
                      return glm::slerp(a, b, t);
                  });
        },
        [&] {
            loop3(e.quatA.data(), e.quatB.data(), e.t.data(), e.quatOut.data(), n,
                  [](const Eigen::Quaterniond& a, const Eigen::Quaterniond& b,
                     double t) -> Eigen::Quaterniond { return a.slerp(t, b); });
        });

    addRow(
        "quaternion to rotation map", v.rotationOut, g.mat3Out, e.mat3Out,
        [&] {
            loop1(v.quatA.data(), v.rotationOut.data(), n,
                  [](const Quaternion& q) { return q.ToRotationMap(); });
        },
        [&] {
            loop1(g.quatA.data(), g.mat3Out.data(), n,
                  [](const glm::dquat& q) { return glm::mat3_cast(q); });
        },
        [&] {
            loop1(e.quatA.data(), e.mat3Out.data(), n,
                  [](const Eigen::Quaterniond& q) -> Eigen::Matrix3d {
                      return q.toRotationMatrix();
                  });
        });

    // Kept by reference, as the readers of the two peers are wrapped at the end of this function
    // to settle the sign.
    Row& toQuaternion = addRow(
        "rotation map to quaternion", v.quatOut, g.quatOut, e.quatOut,
        [&] {
            loop1(v.rotation.data(), v.quatOut.data(), n,
                  [](const RotationMapR3& r) { return Quaternion(r); });
        },
        [&] {
            loop1(g.rotation.data(), g.quatOut.data(), n,
                  [](const glm::dmat3& r) { return glm::quat_cast(r); });
        },
        [&] {
            loop1(e.rotation.data(), e.quatOut.data(), n,
                  [](const Eigen::Matrix3d& r) { return Eigen::Quaterniond(r); });
        });

    addRow(
        "transpose times a 3D vector", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            loop2(v.mat3A.data(), v.vec3A.data(), v.vec3Out.data(), n,
                  [](const LinearMapR3& a, const VectorR3& x) { return TransposeTimes(a, x); });
        },
        [&] {
            // A vector on the left of a GLM matrix is treated as a row, so x * a gives the
            // transpose of a times x without forming the transpose.
            loop2(g.mat3A.data(), g.vec3A.data(), g.vec3Out.data(), n,
                  [](const glm::dmat3& a, const glm::dvec3& x) { return x * a; });
        },
        [&] {
            loop2(e.mat3A.data(), e.vec3A.data(), e.vec3Out.data(), n,
                  [](const Eigen::Matrix3d& a, const Eigen::Vector3d& x) -> Eigen::Vector3d {
                      return a.transpose() * x;
                  });
        });

    addRow(
        "normal matrix of an affine map", v.mat3Out, g.mat3Out, e.mat3Out,
        [&] {
            loop1(v.affineA.data(), v.mat3Out.data(), n,
                  [](const AffineMapR3& a) { return a.NormalMatrix(); });
        },
        [&] {
            // The cast to dmat3 keeps the upper left 3x3 block, the linear part. Translations do
            // not affect normals, so it is enough.
            loop1(g.affineA.data(), g.mat3Out.data(), n,
                  [](const glm::dmat4& a) { return glm::inverseTranspose(glm::dmat3(a)); });
        },
        [&] {
            loop1(e.affineA.data(), e.mat3Out.data(), n,
                  [](const Eigen::Affine3d& a) -> Eigen::Matrix3d {
                      // The linear part is copied into a matrix first. The inverse and transpose
                      // form an expression that refers to this local, so the named return type is
                      // essential here: it makes the result a finished matrix before the local
                      // goes out of scope.
                      const Eigen::Matrix3d linear = a.linear();
                      return linear.inverse().transpose();
                  });
        });

    // q and -q are the same rotation: compare with w >= 0, as the library gives it.
    for (int lib = 1; lib < kLibraries; ++lib) {
        // A copy of the original reader, captured by value in the wrapper. If the wrapper called
        // toQuaternion.values[lib] instead, it would call itself without end.
        const auto values = toQuaternion.values[lib];
        toQuaternion.values[lib] = [values] {
            Values r = values();
            // Steps over quaternions: k is the index of a w, and k + 1 to k + 3 are its x, y and
            // z. A quaternion such as (-0.5, 0.5, 0.5, 0.5) becomes (0.5, -0.5, -0.5, -0.5), the
            // same rotation. A w of 0 or more is left as it is.
            for (std::size_t k = 0; k < r.size(); k += 4) {
                if (r[k] < 0.0) {
                    for (std::size_t c = k; c < k + 4; ++c) {
                        r[c] = -r[c];
                    }
                }
            }
            return r;
        };
    }
}

// The vector and quaternion helpers of a graphics loop: blending, clamping
// to a box, the perspective divide and the inverse of a quaternion.
void registerHelperRows(VarnoloData& v, GlmData& g, EigenData& e)
{
    const std::size_t n = kItems;

    addRow(
        "lerp of 3D vectors", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            loop3(v.vec3A.data(), v.vec3B.data(), v.t.data(), v.vec3Out.data(), n,
                  [](const VectorR3& a, const VectorR3& b, double t) { return Lerp(a, b, t); });
        },
        [&] {
            loop3(g.vec3A.data(), g.vec3B.data(), g.t.data(), g.vec3Out.data(), n,
                  [](const glm::dvec3& a, const glm::dvec3& b, double t) {
                      return glm::mix(a, b, t);
                  });
        },
        [&] {
            // Eigen has no blend function for vectors, so the formula is written out. At t = 0.25
            // it takes three quarters of a and one quarter of b.
            loop3(e.vec3A.data(), e.vec3B.data(), e.t.data(), e.vec3Out.data(), n,
                  [](const Eigen::Vector3d& a, const Eigen::Vector3d& b,
                     double t) -> Eigen::Vector3d { return (1.0 - t) * a + t * b; });
        });

    // The box is shared by every item, held in a local as a program holds it.
    addRow(
        "clamp of 3D vectors to a box", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            // The inputs lie in [-1, 1), so the bounds cut some components from below, some from
            // above, and leave others alone: x = -0.9 becomes -0.5, y = 0.9 becomes 0.75 and x =
            // 0.1 stays.
            const VectorR3 lo(-0.5, -0.25, 0.0);
            const VectorR3 hi(0.5, 0.75, 1.0);
            loop1(v.vec3A.data(), v.vec3Out.data(), n,
                  [lo, hi](const VectorR3& a) { return Clamp(a, lo, hi); });
        },
        [&] {
            const glm::dvec3 lo(-0.5, -0.25, 0.0);
            const glm::dvec3 hi(0.5, 0.75, 1.0);
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [lo, hi](const glm::dvec3& a) { return glm::clamp(a, lo, hi); });
        },
        [&] {
            const Eigen::Vector3d lo(-0.5, -0.25, 0.0);
            const Eigen::Vector3d hi(0.5, 0.75, 1.0);
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [lo, hi](const Eigen::Vector3d& a) -> Eigen::Vector3d {
                      // First raises each component to at least lo, then lowers it to at most hi.
                      // Because lo is below hi in each component, the order of the two makes no
                      // difference here.
                      return a.cwiseMax(lo).cwiseMin(hi);
                  });
        });

    addRow(
        "perspective divide of 4D points", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            loop1(v.vec4.data(), v.vec3Out.data(), n,
                  [](const VectorR4& p) { return p.PerspectiveDivide(); });
        },
        [&] {
            // Divides x, y and z by w, as the library's PerspectiveDivide and Eigen's hnormalized
            // do.
            loop1(g.vec4.data(), g.vec3Out.data(), n,
                  [](const glm::dvec4& p) { return glm::dvec3(p) / p.w; });
        },
        [&] {
            loop1(e.vec4.data(), e.vec3Out.data(), n,
                  [](const Eigen::Vector4d& p) -> Eigen::Vector3d { return p.hnormalized(); });
        });

    addRow(
        "quaternion inverse", v.quatOut, g.quatOut, e.quatOut,
        [&] {
            loop1(v.quatA.data(), v.quatOut.data(), n,
                  [](const Quaternion& q) { return q.Inverse(); });
        },
        [&] {
            loop1(g.quatA.data(), g.quatOut.data(), n,
                  [](const glm::dquat& q) { return glm::inverse(q); });
        },
        [&] {
            loop1(e.quatA.data(), e.quatOut.data(), n,
                  [](const Eigen::Quaterniond& q) -> Eigen::Quaterniond { return q.inverse(); });
        });
}

// The operations GLM has and Eigen has not: the projection and view maps.
void registerGlmRows(VarnoloData& v, GlmData& g)
{
    const std::size_t n = kItems;
    // Refers to the array inside the static inputs, so the stored lambdas can use it after this
    // function has returned. Both libraries read the very same structs, and no converted copy is
    // needed.
    const Items<Perspective>& p = inputs().perspective;

    addGlmRow(
        "perspective map", v.mat4Out, g.mat4Out,
        [&] {
            // The map is built in a local and returned, as SetPerspective fills an existing map.
            // The local can be optimised away once the lambda is inlined, so the time is that of
            // computing and storing the sixteen entries.
            loop1(p.data(), v.mat4Out.data(), n, [](const Perspective& q) {
                LinearMapR4 m;
                m.SetPerspective(q.fovy, q.aspect, q.zNear, q.zFar);
                return m;
            });
        },
        [&] {
            loop1(p.data(), g.mat4Out.data(), n, [](const Perspective& q) {
                return glm::perspective(q.fovy, q.aspect, q.zNear, q.zFar);
            });
        });

    addGlmRow(
        "look-at map", v.mat4Out, g.mat4Out,
        [&] {
            // The eye is 5 to 15 away from the origin, the centre is a vec3A item near it, and the
            // up direction is a random unit axis that need not be perpendicular to the line of
            // sight.
            loop3(v.eye.data(), v.vec3A.data(), v.axis.data(), v.mat4Out.data(), n,
                  [](const VectorR3& eye, const VectorR3& center, const VectorR3& up) {
                      LinearMapR4 m;
                      m.SetLookAt(eye, center, up);
                      return m;
                  });
        },
        [&] {
            loop3(g.eye.data(), g.vec3A.data(), g.axis.data(), g.mat4Out.data(), n,
                  [](const glm::dvec3& eye, const glm::dvec3& center, const glm::dvec3& up) {
                      return glm::lookAt(eye, center, up);
                  });
        });
}

// GLM's affine maps are dmat4: a row of them compares their 3x4 part.
void compareAffinePart(GlmData& g)
{
    // Changes the row registered last, so it has to be called directly after the row it is meant
    // for, before another one is added. It also presumes that this row's GLM loop writes
    // g.affineOut.
    Row& row = rows().back();
    row.values[1] = [&g] {
        Values r;
        for (const glm::dmat4& m : g.affineOut) {
            put(r, glm::dmat4x3(m));
        }
        return r;
    };
}

// The transform builders, the compositions in place (GLM's translate, scale
// and rotate of a map) and the products of mixed kinds of map, against what
// a GLM program writes for each.
void registerTransformRows(VarnoloData& v, GlmData& g)
{
    const std::size_t n = kItems;

    addGlmRow(
        "4x4 map Translate in place", v.mat4Out, g.mat4Out,
        [&] {
            // The map is taken by value on purpose. Translate modifies that copy and the result is
            // stored, so the input array keeps its values for the following rows. The Scale and
            // Rotate lambdas work the same way.
            loop2(v.mat4A.data(), v.vec3A.data(), v.mat4Out.data(), n,
                  [](LinearMapR4 m, const VectorR3& t) { return m.Translate(t); });
        },
        [&] {
            loop2(g.mat4A.data(), g.vec3A.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& m, const glm::dvec3& t) { return glm::translate(m, t); });
        });
    addGlmRow(
        "4x4 map Scale in place", v.mat4Out, g.mat4Out,
        [&] {
            loop2(v.mat4A.data(), v.vec3B.data(), v.mat4Out.data(), n,
                  [](LinearMapR4 m, const VectorR3& s) { return m.Scale(s.x, s.y, s.z); });
        },
        [&] {
            loop2(g.mat4A.data(), g.vec3B.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& m, const glm::dvec3& s) { return glm::scale(m, s); });
        });
    addGlmRow(
        "4x4 map Rotate in place", v.mat4Out, g.mat4Out,
        [&] {
            loop3(
                v.mat4A.data(), v.axis.data(), v.angle.data(), v.mat4Out.data(), n,
                [](LinearMapR4 m, const VectorR3& u, double theta) { return m.Rotate(u, theta); });
        },
        [&] {
            loop3(g.mat4A.data(), g.axis.data(), g.angle.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& m, const glm::dvec3& u, double theta) {
                      // GLM takes the angle before the axis, while the library's Rotate takes the
                      // axis first. The axis inputs are already of length 1.
                      return glm::rotate(m, theta, u);
                  });
        });
    addGlmRow(
        "affine map Translate in place", v.affineOut, g.affineOut,
        [&] {
            loop2(v.affineA.data(), v.vec3A.data(), v.affineOut.data(), n,
                  [](AffineMapR3 a, const VectorR3& t) { return a.Translate(t); });
        },
        [&] {
            loop2(g.affineA.data(), g.vec3A.data(), g.affineOut.data(), n,
                  [](const glm::dmat4& m, const glm::dvec3& t) { return glm::translate(m, t); });
        });
    compareAffinePart(g);
    addGlmRow(
        "affine map Scale in place", v.affineOut, g.affineOut,
        [&] {
            loop2(v.affineA.data(), v.vec3B.data(), v.affineOut.data(), n,
                  [](AffineMapR3 a, const VectorR3& s) { return a.Scale(s.x, s.y, s.z); });
        },
        [&] {
            loop2(g.affineA.data(), g.vec3B.data(), g.affineOut.data(), n,
                  [](const glm::dmat4& m, const glm::dvec3& s) { return glm::scale(m, s); });
        });
    compareAffinePart(g);
    addGlmRow(
        "affine map Rotate in place", v.affineOut, g.affineOut,
        [&] {
            loop3(
                v.affineA.data(), v.axis.data(), v.angle.data(), v.affineOut.data(), n,
                [](AffineMapR3 a, const VectorR3& u, double theta) { return a.Rotate(u, theta); });
        },
        [&] {
            loop3(g.affineA.data(), g.axis.data(), g.angle.data(), g.affineOut.data(), n,
                  [](const glm::dmat4& m, const glm::dvec3& u, double theta) {
                      return glm::rotate(m, theta, u);
                  });
        });
    compareAffinePart(g);
    addGlmRow(
        "4x4 rotation builder", v.mat4Out, g.mat4Out,
        [&] {
            loop2(v.axis.data(), v.angle.data(), v.mat4Out.data(), n,
                  [](const VectorR3& u, double theta) {
                      // SetRotate overwrites the new map as a whole and returns it, which is
                      // compared with GLM's rotate applied to an identity matrix.
                      LinearMapR4 m;
                      return m.SetRotate(u, theta);
                  });
        },
        [&] {
            loop2(g.axis.data(), g.angle.data(), g.mat4Out.data(), n,
                  [](const glm::dvec3& u, double theta) {
                      return glm::rotate(glm::dmat4(1.0), theta, u);
                  });
        });
    addGlmRow(
        "4x4 scaling builder", v.mat4Out, g.mat4Out,
        [&] {
            loop1(v.vec3B.data(), v.mat4Out.data(), n, [](const VectorR3& s) {
                LinearMapR4 m;
                return m.SetScaling(s.x, s.y, s.z);
            });
        },
        [&] {
            loop1(g.vec3B.data(), g.mat4Out.data(), n,
                  [](const glm::dvec3& s) { return glm::scale(glm::dmat4(1.0), s); });
        });
    addGlmRow(
        "rotation map times 3x3 map", v.mat3Out, g.mat3Out,
        [&] {
            loop2(v.rotation.data(), v.mat3A.data(), v.mat3Out.data(), n,
                  [](const RotationMapR3& r, const LinearMapR3& a) { return r * a; });
        },
        [&] {
            // GLM has no type for rotations, so this is its general 3x3 product. The library's
            // lambda multiplies two different types and may pick an overload made for them.
            loop2(g.rotation.data(), g.mat3A.data(), g.mat3Out.data(), n,
                  [](const glm::dmat3& r, const glm::dmat3& a) { return r * a; });
        });
    addGlmRow(
        "4x4 map times affine map", v.mat4Out, g.mat4Out,
        [&] {
            loop2(v.mat4A.data(), v.affineA.data(), v.mat4Out.data(), n,
                  [](const LinearMapR4& m, const AffineMapR3& a) { return m * a; });
        },
        [&] {
            // Both operands are full 4x4 matrices for GLM, which cannot make use of the constant
            // last row of the affine one. The library's operand carries twelve entries.
            loop2(g.mat4A.data(), g.affineA.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& m, const glm::dmat4& a) { return m * a; });
        });
    addGlmRow(
        "affine map times 4x4 map", v.mat4Out, g.mat4Out,
        [&] {
            loop2(v.affineA.data(), v.mat4A.data(), v.mat4Out.data(), n,
                  [](const AffineMapR3& a, const LinearMapR4& m) { return a * m; });
        },
        [&] {
            loop2(g.affineA.data(), g.mat4A.data(), g.mat4Out.data(), n,
                  [](const glm::dmat4& a, const glm::dmat4& m) { return a * m; });
        });
    addGlmRow(
        "affine map times a 4D vector", v.vec4Out, g.vec4Out,
        [&] {
            loop2(v.affineA.data(), v.vec4.data(), v.vec4Out.data(), n,
                  [](const AffineMapR3& a, const VectorR4& x) { return a * x; });
        },
        [&] {
            loop2(g.affineA.data(), g.vec4.data(), g.vec4Out.data(), n,
                  [](const glm::dmat4& a, const glm::dvec4& x) { return a * x; });
        });
    addGlmRow(
        "3x3 transpose", v.mat3Out, g.mat3Out,
        [&] {
            // Transpose changes the map in place, so it works on the by-value parameter, which is
            // then returned.
            loop1(v.mat3A.data(), v.mat3Out.data(), n, [](LinearMapR3 a) {
                a.Transpose();
                return a;
            });
        },
        [&] {
            loop1(g.mat3A.data(), g.mat3Out.data(), n,
                  [](const glm::dmat3& a) { return glm::transpose(a); });
        });
    addGlmRow(
        "rotation map inverse", v.rotationOut, g.mat3Out,
        [&] {
            loop1(v.rotation.data(), v.rotationOut.data(), n,
                  [](const RotationMapR3& r) { return r.Inverse(); });
        },
        [&] {
            // The inverse of a rotation is its transpose, and a GLM program that knows its matrix
            // is a rotation would write just that.
            loop1(g.rotation.data(), g.mat3Out.data(), n,
                  [](const glm::dmat3& r) { return glm::transpose(r); });
        });
}

// The camera's per-point work, against GLM: project and unproject through one
// camera, reflect and refract, a ray against the ground, and the frustum
// tests. GLM has no frustum: its loops test the six planes as a GLM program
// writes it, the same planes with glm::dot.
struct CameraRows {
    // Both libraries' copies of one camera and its inputs. The GLM members are converted from the
    // library's finished values, not computed a second time, so any difference in a row comes from
    // the operation under test and not from the set-up.
    LinearMapR4 model, proj;
    VectorR4 viewport;
    Frustum frustum;
    glm::dmat4 glmModel, glmProj;
    glm::dvec4 glmViewport, glmPlanes[6];
    // Points and boxes' corners within 10 of the origin, about half of them
    // in the frustum.
    Items<VectorR3> windows, normals, points;
    Items<glm::dvec3> glmWindows, glmNormals, glmPoints;
    Items<double> eta, radius;
};

CameraRows& cameraRows(const VarnoloData& v)
{
    // Static, so that the registered loops can refer to it after registration. The arrays are
    // filled by appending, which makes this a function to be called once; registerCameraRows does
    // so.
    static CameraRows c;
    c.model.SetLookAt(v.eye[0], VectorR3(), VectorR3(0.0, 1.0, 0.0));
    const Perspective& p = inputs().perspective[0];
    c.proj.SetPerspective(p.fovy, p.aspect, p.zNear, p.zFar);
    c.viewport = VectorR4(0.0, 0.0, 1920.0, 1080.0);
    // The product of projection and model map takes world coordinates to clip space, so the planes
    // derived from it are in world coordinates, and the points can be tested without transforming
    // them first.
    c.frustum.Set(c.proj * c.model);
    c.glmModel = glm::make_mat4(&c.model.m11);
    c.glmProj = glm::make_mat4(&c.proj.m11);
    c.glmViewport = glm::dvec4(0.0, 0.0, 1920.0, 1080.0);
    for (int k = 0; k < 6; ++k) {
        // A plane is stored as normal (x, y, z) and offset w. A point p is on the inner side when
        // normal * p + w is at least 0, which is how glmContains reads it.
        const VectorR4& q = c.frustum.planes[k];
        c.glmPlanes[k] = glm::dvec4(q.x, q.y, q.z, q.w);
    }
    for (std::size_t i = 0; i < kItems; ++i) {
        // Projects the points beforehand, so the unproject row gets window positions that belong
        // to real points and should lead back to about vec3A[i].
        const VectorR3 w = Project(v.vec3A[i], c.model, c.proj, c.viewport);
        c.windows.push_back(w);
        c.glmWindows.emplace_back(w.x, w.y, w.z);
        // Unit normals facing the unit directions fromUnit.
        VectorR3 n = v.toUnit[i];
        // Reflect and Refract expect the normal to point against the incoming direction. If the
        // dot product is 0.6 the normal is turned round and gives -0.6; if it is 0 or less the
        // normal is kept.
        if ((n ^ v.fromUnit[i]) > 0.0) {
            n = -n;
        }
        c.normals.push_back(n);
        c.glmNormals.emplace_back(n.x, n.y, n.z);
        // Scales components from [-1, 1) to [-10, 10), the size of the scene that the camera looks
        // at.
        const VectorR3 p = 10.0 * v.vec3B[i];
        c.points.push_back(p);
        c.glmPoints.emplace_back(p.x, p.y, p.z);
        // The ratio lies in [0.5, 1.5). Above 1 there can be total reflection: with ratio 1.4 and
        // a cosine of 0.3, 1 - 1.96 * (1 - 0.09) is about -0.78, which has no square root. Both
        // libraries have to treat that case alike to agree.
        c.eta.push_back(0.5 + v.t[i]);
        // Radii lie in [0, 0.25), small against the points' range of 10, so many spheres are
        // clearly inside or outside and a few cross a plane.
        c.radius.push_back(0.25 * v.t[i]);
    }
    return c;
}

// True if the signed distance of p to each of the six planes is at least limit. Limit 0 tests a
// point. Limit -r tests a sphere: at distance -0.1 a sphere of radius 0.2 still reaches the
// inside, since -0.1 >= -0.2. With planes of unit normals these are real distances.
bool glmContains(const glm::dvec4 (&planes)[6], const glm::dvec3& p, double limit)
{
    bool inside = true;
    for (const glm::dvec4& q : planes) {
        // Combines the results with &= and goes on to the last plane in any case. Without an early
        // exit the loop has no branch that depends on the data, which keeps its time steady and
        // lets the compiler vectorise it.
        inside &= glm::dot(glm::dvec3(q), p) + q.w >= limit;
    }
    return inside;
}

bool glmIntersectsBox(const glm::dvec4 (&planes)[6], const glm::dvec3& lo, const glm::dvec3& hi)
{
    bool inside = true;
    for (const glm::dvec4& q : planes) {
        // Picks the corner of the box that lies farthest along the plane's normal. If even that
        // corner is behind the plane, the whole box is. For normal (1, -1, 0) it is (hi.x, lo.y,
        // hi.z). The test is conservative: a box beyond an edge of the frustum can pass all six
        // planes one by one while lying outside.
        const glm::dvec3 corner(q.x >= 0.0 ? hi.x : lo.x, q.y >= 0.0 ? hi.y : lo.y,
                                q.z >= 0.0 ? hi.z : lo.z);
        inside &= glm::dot(glm::dvec3(q), corner) + q.w >= 0.0;
    }
    return inside;
}

void registerCameraRows(VarnoloData& v, GlmData& g)
{
    const std::size_t n = kItems;
    // Bound to the static object, so the references the lambdas take through c remain valid after
    // this function returns.
    const CameraRows& c = cameraRows(v);

    addGlmRow(
        "project a point to the window", v.vec3Out, g.vec3Out,
        [&] {
            // Local copies captured by value, as a program would hold its camera. The writes to
            // the output cannot alias them, so their entries need not be reloaded for each point.
            const LinearMapR4 model = c.model;
            const LinearMapR4 proj = c.proj;
            const VectorR4 viewport = c.viewport;
            loop1(v.vec3A.data(), v.vec3Out.data(), n,
                  [=](const VectorR3& p) { return Project(p, model, proj, viewport); });
        },
        [&] {
            const glm::dmat4 model = c.glmModel;
            const glm::dmat4 proj = c.glmProj;
            const glm::dvec4 viewport = c.glmViewport;
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [=](const glm::dvec3& p) { return glm::project(p, model, proj, viewport); });
        });

    addGlmRow(
        "unproject a window point", v.vec3Out, g.vec3Out,
        [&] {
            const LinearMapR4 model = c.model;
            const LinearMapR4 proj = c.proj;
            const VectorR4 viewport = c.viewport;
            // The maps are handed over as they are, not inverted in advance, by both libraries.
            // Whatever inversion an unproject needs is part of what is timed.
            loop1(c.windows.data(), v.vec3Out.data(), n,
                  [=](const VectorR3& w) { return Unproject(w, model, proj, viewport); });
        },
        [&] {
            const glm::dmat4 model = c.glmModel;
            const glm::dmat4 proj = c.glmProj;
            const glm::dvec4 viewport = c.glmViewport;
            loop1(c.glmWindows.data(), g.vec3Out.data(), n,
                  [=](const glm::dvec3& w) { return glm::unProject(w, model, proj, viewport); });
        });

    addGlmRow(
        "reflect a direction", v.vec3Out, g.vec3Out,
        [&] {
            // Incoming directions are the unit vectors fromUnit, and the normals are those turned
            // to face them.
            loop2(v.fromUnit.data(), c.normals.data(), v.vec3Out.data(), n,
                  [](const VectorR3& i, const VectorR3& m) { return Reflect(i, m); });
        },
        [&] {
            loop2(g.fromUnit.data(), c.glmNormals.data(), g.vec3Out.data(), n,
                  [](const glm::dvec3& i, const glm::dvec3& m) { return glm::reflect(i, m); });
        });

    addGlmRow(
        "refract a direction", v.vec3Out, g.vec3Out,
        [&] {
            loop3(v.fromUnit.data(), c.normals.data(), c.eta.data(), v.vec3Out.data(), n,
                  [](const VectorR3& i, const VectorR3& m, double eta) {
                      return Refract(i, m, eta);
                  });
        },
        [&] {
            loop3(g.fromUnit.data(), c.glmNormals.data(), c.eta.data(), g.vec3Out.data(), n,
                  [](const glm::dvec3& i, const glm::dvec3& m, double eta) {
                      return glm::refract(i, m, eta);
                  });
        });

    // Rays from points near the origin towards the ground y = -2; a miss is -1.
    addGlmRow(
        "ray against a plane", v.scalarOut, g.scalarOut,
        [&] {
            loop2(v.vec3A.data(), v.fromUnit.data(), v.scalarOut.data(), n,
                  [](const VectorR3& origin, const VectorR3& direction) {
                      // Starts at -1, so a call that finds no hit and writes nothing leaves -1 as
                      // the stored result. For a hit from origin (0, 0, 0) along (0, -0.5, 0.87),
                      // the plane y = -2 is reached at t = 4.
                      double t = -1.0;
                      IntersectRayPlane(origin, direction, VectorR3(0.0, -2.0, 0.0),
                                        VectorR3(0.0, 1.0, 0.0), t);
                      return t;
                  });
        },
        [&] {
            loop2(g.vec3A.data(), g.fromUnit.data(), g.scalarOut.data(), n,
                  [](const glm::dvec3& origin, const glm::dvec3& direction) {
                      double t = -1.0;
                      glm::intersectRayPlane(origin, direction, glm::dvec3(0.0, -2.0, 0.0),
                                             glm::dvec3(0.0, 1.0, 0.0), t);
                      return t;
                  });
        });

    addGlmRow(
        "frustum contains a point", v.scalarOut, g.scalarOut,
        [&] {
            const Frustum f = c.frustum;
            loop1(c.points.data(), v.scalarOut.data(), n,
                  [f](const VectorR3& p) { return f.Contains(p) ? 1.0 : 0.0; });
        },
        [&] {
            // A local array, so that the lambda captures the six planes by value, as the library's
            // loop does with its frustum. Capturing c would leave them behind a reference.
            glm::dvec4 planes[6];
            std::copy(c.glmPlanes, c.glmPlanes + 6, planes);
            loop1(c.glmPoints.data(), g.scalarOut.data(), n, [planes](const glm::dvec3& p) {
                return glmContains(planes, p, 0.0) ? 1.0 : 0.0;
            });
        });

    addGlmRow(
        "frustum against a sphere", v.scalarOut, g.scalarOut,
        [&] {
            const Frustum f = c.frustum;
            loop2(
                c.points.data(), c.radius.data(), v.scalarOut.data(), n,
                [f](const VectorR3& p, double r) { return f.IntersectsSphere(p, r) ? 1.0 : 0.0; });
        },
        [&] {
            glm::dvec4 planes[6];
            std::copy(c.glmPlanes, c.glmPlanes + 6, planes);
            loop2(c.glmPoints.data(), c.radius.data(), g.scalarOut.data(), n,
                  [planes](const glm::dvec3& p, double r) {
                      // A sphere touches the frustum if its centre is no farther than r behind any
                      // plane, hence the limit -r.
                      return glmContains(planes, p, -r) ? 1.0 : 0.0;
                  });
        });

    addGlmRow(
        "frustum against a box", v.scalarOut, g.scalarOut,
        [&] {
            const Frustum f = c.frustum;
            loop1(c.points.data(), v.scalarOut.data(), n, [f](const VectorR3& a) {
                // The box is half a unit wide with a as its lowest corner, so lo is below hi in
                // each component, which the choice of the corner relies on.
                return f.IntersectsBox(a, a + VectorR3(0.5, 0.5, 0.5)) ? 1.0 : 0.0;
            });
        },
        [&] {
            glm::dvec4 planes[6];
            std::copy(c.glmPlanes, c.glmPlanes + 6, planes);
            loop1(c.glmPoints.data(), g.scalarOut.data(), n, [planes](const glm::dvec3& a) {
                return glmIntersectsBox(planes, a, a + glm::dvec3(0.5)) ? 1.0 : 0.0;
            });
        });
}

// Records which bytes the copy loop and memcpy move for this row: the input and output arrays of
// this library's loop. Both arrays must have the same length, as a single byte count serves for
// reading and writing.
template <class Array> void copies(Row& row, const Array& in, Array& out)
{
    row.copyIn = in.data();
    row.copyOut = out.data();
    row.copyBytes = in.size() * sizeof(in[0]);
}

void registerBatchRows(VarnoloData& v, GlmData& g, EigenData& e)
{
    const std::size_t n = kItems;

    Row& mat4 = addRow(
        "4x4 map applied to an array of 4D vectors", v.vec4Out, g.vec4Out, e.vec4Out,
        [&] { TransformArray(v.mat4A[0], v.vec4.data(), v.vec4Out.data(), n); },
        [&] {
            const glm::dmat4 m = g.mat4A[0];
            loop1(g.vec4.data(), g.vec4Out.data(), n, [m](const glm::dvec4& x) { return m * x; });
        },
        [&] {
            const Eigen::Matrix4d m = e.mat4A[0];
            loop1(e.vec4.data(), e.vec4Out.data(), n,
                  [m](const Eigen::Vector4d& x) -> Eigen::Vector4d { return m * x; });
        });
    mat4.batch = true;
    // Four output components of four products and three additions each give 16 multiplies and 12
    // adds. Four doubles in and four out are 64 bytes.
    mat4.cost = Cost{16, 12, 0, 0, 64};
    copies(mat4, v.vec4, v.vec4Out);

    Row& points = addRow(
        "affine map applied to an array of points", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] { TransformPoints(v.affineA[0], v.vec3A.data(), v.vec3Out.data(), n); },
        [&] {
            const glm::dmat4 m = g.affineA[0];
            // GLM has no affine product, so the point is extended by w = 1, multiplied by the full
            // matrix and cut back to three components. In the directions row w is 0, which removes
            // the translation.
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [m](const glm::dvec3& x) { return glm::dvec3(m * glm::dvec4(x, 1.0)); });
        },
        [&] {
            const Eigen::Affine3d m = e.affineA[0];
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [m](const Eigen::Vector3d& x) -> Eigen::Vector3d { return m * x; });
        });
    points.batch = true;
    // Nine multiplies and six adds for the linear part, three more adds for the translation, and
    // 24 bytes in plus 24 out.
    points.cost = Cost{9, 9, 0, 0, 48};
    copies(points, v.vec3A, v.vec3Out);

    Row& directions = addRow(
        "affine map applied to an array of directions", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] { TransformDirections(v.affineA[0], v.vec3A.data(), v.vec3Out.data(), n); },
        [&] {
            const glm::dmat4 m = g.affineA[0];
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [m](const glm::dvec3& x) { return glm::dvec3(m * glm::dvec4(x, 0.0)); });
        },
        [&] {
            const Eigen::Affine3d m = e.affineA[0];
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [m](const Eigen::Vector3d& x) -> Eigen::Vector3d { return m.linear() * x; });
        });
    directions.batch = true;
    // As for points but without the three adds of the translation, since directions are not moved
    // by it.
    directions.cost = Cost{9, 6, 0, 0, 48};
    copies(directions, v.vec3A, v.vec3Out);

    Row& mat3 = addRow(
        "3x3 map applied to an array of 3D vectors", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] { TransformArray(v.mat3A[0], v.vec3A.data(), v.vec3Out.data(), n); },
        [&] {
            const glm::dmat3 m = g.mat3A[0];
            loop1(g.vec3A.data(), g.vec3Out.data(), n, [m](const glm::dvec3& x) { return m * x; });
        },
        [&] {
            const Eigen::Matrix3d m = e.mat3A[0];
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [m](const Eigen::Vector3d& x) -> Eigen::Vector3d { return m * x; });
        });
    mat3.batch = true;
    mat3.cost = Cost{9, 6, 0, 0, 48};
    copies(mat3, v.vec3A, v.vec3Out);

    Row& normalise = addRow(
        "normalising an array of 3D vectors", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] { NormalizeArray(v.vec3A.data(), v.vec3Out.data(), n); },
        [&] {
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [](const glm::dvec3& a) { return glm::normalize(a); });
        },
        [&] {
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [](const Eigen::Vector3d& a) -> Eigen::Vector3d { return a.normalized(); });
        });
    normalise.batch = true;
    // Three squares and their two sums, one square root, one divide for the reciprocal length, and
    // three multiplies by it: 6 multiplies, 2 adds, 1 root and 1 divide.
    normalise.cost = Cost{6, 2, 1, 1, 48};
    copies(normalise, v.vec3A, v.vec3Out);
}

// The compound operators as programs write them: o = a; o op= b, over the
// output array. Each row times the library's compound form, GLM's and
// Eigen's own (or their value form where they have none), and the library's
// value form of the same result, o = a op b.
template <class InA, class InB, class Out, class Op>
__attribute__((noinline)) void loopInPlace(const InA* a, const InB* b, Out* out, std::size_t n,
                                           Op op)
{
    // Copies first and then applies the operator to the element in the output array. Since o lives
    // in memory that the loop was handed, the operator is seen working on stored items and not
    // just on a local. The copy is part of the time for all three libraries alike.
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = a[k];
        op(out[k], b[k]);
    }
}

// loopInPlace and loop2 over whole arrays, for the compound rows, whose
// operators are written once for the three libraries.
template <class InA, class InB, class Out, class Op>
void inPlace(const InA& a, const InB& b, Out& out, Op op)
{
    // Takes the count from the output array, so both inputs must be at least that long.
    loopInPlace(a.data(), b.data(), out.data(), out.size(), op);
}
template <class InA, class InB, class Out, class Op>
void valueForm(const InA& a, const InB& b, Out& out, Op op)
{
    // The matching loop for o = a op b. Using loop2 makes it the same kind of loop as the rows in
    // the first table.
    loop2(a.data(), b.data(), out.data(), out.size(), op);
}

// Registers a row of a compound operator: the library's compound form, GLM's,
// Eigen's, and the library's value form, which writes into its own output.
template <class OutV, class OutG, class OutE>
void addCompoundRow(const std::string& title, OutV& outV, OutG& outG, OutE& outE, OutV& outValue,
                    std::function<void()> v, std::function<void()> g, std::function<void()> e,
                    std::function<void()> value)
{
    // Builds an ordinary row first and then adds the fourth loop. outValue has the type of outV
    // but has to be a different array: were it the same one, check would compare the value form
    // with itself.
    Row& row = addRow(title, outV, outG, outE, std::move(v), std::move(g), std::move(e));
    row.valueForm = std::move(value);
    row.valueFormValues = [&outValue] { return valuesOf(outValue); };
}

// The second operands of the compound rows that take one more input: scalars
// in [0.5, 1.5), and second 4D vectors and quaternions (the first ones' items
// shifted by one).
struct CompoundInputs {
    // Also used as the divisor of the /= row: values in [0.5, 1.5) are never near 0.
    Items<double> scale;
    Items<VectorR4> vec4B;
    Items<glm::dvec4> glmVec4B;
    Items<Eigen::Vector4d> eigenVec4B;
};

// The library's value forms write here, so that they can be checked against
// its compound forms.
struct ValueOutputs {
    Items<VectorR3> vec3;
    Items<VectorR4> vec4;
    Items<LinearMapR3> mat3;
    Items<LinearMapR4> mat4;
    Items<AffineMapR3> affine;
    Items<Quaternion> quat;
};

void registerCompoundRows(VarnoloData& v, GlmData& g, EigenData& e)
{
    const std::size_t n = kItems;
    // Static for the lifetime of the registered lambdas, which use in and out without capturing
    // them. The arrays are filled by appending, so this function too is meant to be called once.
    static CompoundInputs in;
    static ValueOutputs out;
    for (std::size_t k = 0; k < n; ++k) {
        in.scale.push_back(inputs().t[k] + 0.5);
        // Pairs item k with its neighbour, and item 4095 with item 0 through the remainder. This
        // gives a second operand different from the first without drawing new inputs.
        in.vec4B.push_back(v.vec4[(k + 1) % n]);
        in.glmVec4B.push_back(g.vec4[(k + 1) % n]);
        in.eigenVec4B.push_back(e.vec4[(k + 1) % n]);
    }
    out.vec3.resize(n);
    out.vec4.resize(n);
    out.mat3.resize(n);
    out.mat4.resize(n);
    // Sets the length by copying, as for affineOut above; the value loop overwrites the contents.
    out.affine = v.affineA;
    out.quat.resize(n);

    // GLM and Eigen have the cross product as a value only.
    addCompoundRow(
        "cross product in place, o = a; o *= b", v.vec3Out, g.vec3Out, e.vec3Out, out.vec3,
        [&] { inPlace(v.vec3A, v.vec3B, v.vec3Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] {
            valueForm(g.vec3A, g.vec3B, g.vec3Out,
                      [](const auto& a, const auto& b) { return glm::cross(a, b); });
        },
        [&] {
            valueForm(e.vec3A, e.vec3B, e.vec3Out,
                      [](const auto& a, const auto& b) -> Eigen::Vector3d { return a.cross(b); });
        },
        [&] {
            // Here the cross product is the named function Cross, which returns a new vector,
            // against the in-place *= in the first lambda.
            valueForm(v.vec3A, v.vec3B, out.vec3,
                      [](const auto& a, const auto& b) { return Cross(a, b); });
        });

    addCompoundRow(
        "3D vector +=", v.vec3Out, g.vec3Out, e.vec3Out, out.vec3,
        [&] { inPlace(v.vec3A, v.vec3B, v.vec3Out, [](auto& o, const auto& b) { o += b; }); },
        [&] { inPlace(g.vec3A, g.vec3B, g.vec3Out, [](auto& o, const auto& b) { o += b; }); },
        [&] { inPlace(e.vec3A, e.vec3B, e.vec3Out, [](auto& o, const auto& b) { o += b; }); },
        [&] {
            valueForm(v.vec3A, v.vec3B, out.vec3,
                      [](const auto& a, const auto& b) { return a + b; });
        });

    addCompoundRow(
        "3D vector -=", v.vec3Out, g.vec3Out, e.vec3Out, out.vec3,
        [&] { inPlace(v.vec3A, v.vec3B, v.vec3Out, [](auto& o, const auto& b) { o -= b; }); },
        [&] { inPlace(g.vec3A, g.vec3B, g.vec3Out, [](auto& o, const auto& b) { o -= b; }); },
        [&] { inPlace(e.vec3A, e.vec3B, e.vec3Out, [](auto& o, const auto& b) { o -= b; }); },
        [&] {
            valueForm(v.vec3A, v.vec3B, out.vec3,
                      [](const auto& a, const auto& b) { return a - b; });
        });

    addCompoundRow(
        "3D vector *= scalar", v.vec3Out, g.vec3Out, e.vec3Out, out.vec3,
        [&] { inPlace(v.vec3A, in.scale, v.vec3Out, [](auto& o, double t) { o *= t; }); },
        [&] { inPlace(g.vec3A, in.scale, g.vec3Out, [](auto& o, double t) { o *= t; }); },
        [&] { inPlace(e.vec3A, in.scale, e.vec3Out, [](auto& o, double t) { o *= t; }); },
        [&] {
            // The scalar stands on the left in the value form. The product is the same, so agree
            // can compare it with o *= t.
            valueForm(v.vec3A, in.scale, out.vec3, [](const auto& a, double t) { return t * a; });
        });

    addCompoundRow(
        "3D vector /= scalar", v.vec3Out, g.vec3Out, e.vec3Out, out.vec3,
        [&] { inPlace(v.vec3A, in.scale, v.vec3Out, [](auto& o, double t) { o /= t; }); },
        [&] { inPlace(g.vec3A, in.scale, g.vec3Out, [](auto& o, double t) { o /= t; }); },
        [&] { inPlace(e.vec3A, in.scale, e.vec3Out, [](auto& o, double t) { o /= t; }); },
        [&] {
            valueForm(v.vec3A, in.scale, out.vec3, [](const auto& a, double t) { return a / t; });
        });

    addCompoundRow(
        "4D vector +=", v.vec4Out, g.vec4Out, e.vec4Out, out.vec4,
        [&] { inPlace(v.vec4, in.vec4B, v.vec4Out, [](auto& o, const auto& b) { o += b; }); },
        [&] { inPlace(g.vec4, in.glmVec4B, g.vec4Out, [](auto& o, const auto& b) { o += b; }); },
        [&] { inPlace(e.vec4, in.eigenVec4B, e.vec4Out, [](auto& o, const auto& b) { o += b; }); },
        [&] {
            valueForm(v.vec4, in.vec4B, out.vec4,
                      [](const auto& a, const auto& b) { return a + b; });
        });

    addCompoundRow(
        "4D vector *= scalar", v.vec4Out, g.vec4Out, e.vec4Out, out.vec4,
        [&] { inPlace(v.vec4, in.scale, v.vec4Out, [](auto& o, double t) { o *= t; }); },
        [&] { inPlace(g.vec4, in.scale, g.vec4Out, [](auto& o, double t) { o *= t; }); },
        [&] { inPlace(e.vec4, in.scale, e.vec4Out, [](auto& o, double t) { o *= t; }); },
        [&] {
            valueForm(v.vec4, in.scale, out.vec4, [](const auto& a, double t) { return t * a; });
        });

    addCompoundRow(
        "3x3 product in place, A *= B", v.mat3Out, g.mat3Out, e.mat3Out, out.mat3,
        [&] { inPlace(v.mat3A, v.mat3B, v.mat3Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(g.mat3A, g.mat3B, g.mat3Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(e.mat3A, e.mat3B, e.mat3Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] {
            valueForm(v.mat3A, v.mat3B, out.mat3,
                      [](const auto& a, const auto& b) { return a * b; });
        });

    addCompoundRow(
        "4x4 product in place, A *= B", v.mat4Out, g.mat4Out, e.mat4Out, out.mat4,
        [&] { inPlace(v.mat4A, v.mat4B, v.mat4Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(g.mat4A, g.mat4B, g.mat4Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(e.mat4A, e.mat4B, e.mat4Out, [](auto& o, const auto& b) { o *= b; }); },
        [&] {
            valueForm(v.mat4A, v.mat4B, out.mat4,
                      [](const auto& a, const auto& b) { return a * b; });
        });

    // Eigen's Affine3d has no *=: its program writes o = o * b.
    addCompoundRow(
        "affine composition in place, A *= B", v.affineOut, g.affineOut, e.affineOut, out.affine,
        [&] { inPlace(v.affineA, v.affineB, v.affineOut, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(g.affineA, g.affineB, g.affineOut, [](auto& o, const auto& b) { o *= b; }); },
        [&] {
            // The generic lambda for Eigen reads and writes the same element, so the product has
            // to be complete before o is overwritten. The first and second lambdas leave that to
            // their library's own *=.
            inPlace(e.affineA, e.affineB, e.affineOut, [](auto& o, const auto& b) { o = o * b; });
        },
        [&] {
            valueForm(v.affineA, v.affineB, out.affine,
                      [](const auto& a, const auto& b) { return a * b; });
        });
    // Not a lambda here: the instruction counter numbers this function's
    // lambdas, four a row.
    compareAffinePart(g);

    addCompoundRow(
        "quaternion product in place, q *= r", v.quatOut, g.quatOut, e.quatOut, out.quat,
        [&] { inPlace(v.quatA, v.quatB, v.quatOut, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(g.quatA, g.quatB, g.quatOut, [](auto& o, const auto& b) { o *= b; }); },
        [&] { inPlace(e.quatA, e.quatB, e.quatOut, [](auto& o, const auto& b) { o *= b; }); },
        [&] {
            valueForm(v.quatA, v.quatB, out.quat,
                      [](const auto& a, const auto& b) { return a * b; });
        });
}

// A scene graph as a program walks it: each node's world map is its parent's
// world map times its local map (parents come first in the array), and its
// normal matrix is that of its world map.
template <class Map, class Normal, class Compose, class NormalOf>
__attribute__((noinline)) void loopTree(const int* parent, const Map* local, Map* world,
                                        Normal* normal, std::size_t n, Compose compose,
                                        NormalOf normalOf)
{
    // Must run in index order, because a node reads the world map of its parent from the same
    // array. With parents stored first, world[parent[k]] is finished when node k needs it. This
    // also chains the steps together: a product may have to wait for the one before it, which the
    // independent items of the other rows do not.
    for (std::size_t k = 0; k < n; ++k) {
        // A negative parent marks a root, whose local map is already its world map.
        world[k] = parent[k] < 0 ? local[k] : compose(world[parent[k]], local[k]);
        normal[k] = normalOf(world[k]);
    }
}

// Nodes in one tree. The 4096 items make four trees, with roots at 0, 1024, 2048 and 3072.
constexpr std::size_t kTreeNodes = 1024;

// Four trees of 1024 nodes one after another. A node's parent is one of the
// eight nodes before it in its tree; its local map is a rotation scaled by
// 0.95 to 1.05 with a translation, so that world maps neither grow nor shrink
// far along the deepest chains.
struct Scene {
    // parent holds one absolute index into the whole array per node, or -1 for a root. local holds
    // twelve doubles per node, in the same layout as the affine inputs, so the same conversion
    // functions serve both.
    Items<int> parent;
    Items<double> local; // 3x4 matrices column by column
};

Scene makeScene()
{
    Random random(20270104);
    Scene scene;
    const Items<double>& rotation = inputs().rotation;
    for (std::size_t k = 0; k < kItems; ++k) {
        // The position of the node within its own tree: item 2049 is node 1 of the third tree.
        const std::size_t node = k % kTreeNodes;
        const double pick = 0.5 * (random.next() + 1.0);
        // Picks how many places back the parent is, from 1 up to the smaller of node and 8. For
        // node 20 and pick 0.5 that is 1 + 4 = 5. For node 3 and pick 0.9 it is 1 + 2 = 3, the
        // root of the tree.
        const std::size_t back =
            1 + static_cast<std::size_t>(pick * std::min<std::size_t>(node, 8));
        // The inner min keeps the parent inside the tree even if rounding in pick gave one place
        // too many: node - back cannot fall below the root.
        scene.parent.push_back(node == 0 ? -1 : static_cast<int>(k - std::min(back, node)));
        const double scale = 1.0 + 0.05 * random.next();
        for (int entry = 0; entry < 9; ++entry) {
            // Scaling all nine entries of a rotation by one factor gives a uniform scaling with
            // the rotation, so the linear part is invertible and the normal matrix exists.
            scene.local.push_back(scale * rotation[9 * k + entry]);
        }
        for (int c = 0; c < 3; ++c) {
            scene.local.push_back(random.next());
        }
    }
    return scene;
}

struct SceneData {
    // The library's maps, then the same for GLM and Eigen: local is the input, world and normal
    // are both outputs of the loop.
    Items<AffineMapR3> local, world;
    Items<LinearMapR3> normal;
    Items<glm::dmat4> glmLocal, glmWorld;
    Items<glm::dmat3> glmNormal;
    Items<Eigen::Affine3d> eigenLocal, eigenWorld;
    Items<Eigen::Matrix3d> eigenNormal;
};

void registerSceneRows(VarnoloData& v, GlmData& g, EigenData& e)
{
    const std::size_t n = kItems;

    addRow(
        "3x3 map times a 3D vector", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            // The item-by-item counterpart of the batch row for 3x3 maps, with the peers' loops
            // written the same way in both. Comparing the two lines shows what the array form
            // gains over the operator.
            const LinearMapR3 m = v.mat3A[0];
            loop1(v.vec3A.data(), v.vec3Out.data(), n, [m](const VectorR3& x) { return m * x; });
        },
        [&] {
            const glm::dmat3 m = g.mat3A[0];
            loop1(g.vec3A.data(), g.vec3Out.data(), n, [m](const glm::dvec3& x) { return m * x; });
        },
        [&] {
            const Eigen::Matrix3d m = e.mat3A[0];
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [m](const Eigen::Vector3d& x) -> Eigen::Vector3d { return m * x; });
        });

    addRow(
        "affine map times a point", v.vec3Out, g.vec3Out, e.vec3Out,
        [&] {
            // The item-by-item form of the batch row for points, here with the library's own
            // operator as well.
            const AffineMapR3 m = v.affineA[0];
            loop1(v.vec3A.data(), v.vec3Out.data(), n, [m](const VectorR3& x) { return m * x; });
        },
        [&] {
            const glm::dmat4 m = g.affineA[0];
            loop1(g.vec3A.data(), g.vec3Out.data(), n,
                  [m](const glm::dvec3& x) { return glm::dvec3(m * glm::dvec4(x, 1.0)); });
        },
        [&] {
            const Eigen::Affine3d m = e.affineA[0];
            loop1(e.vec3A.data(), e.vec3Out.data(), n,
                  [m](const Eigen::Vector3d& x) -> Eigen::Vector3d { return m * x; });
        });

    // Both objects are static, so the lambdas below can use d directly and parent stays a valid
    // pointer into scene.
    static const Scene scene = makeScene();
    static SceneData d;
    for (std::size_t k = 0; k < n; ++k) {
        const double* a = &scene.local[12 * k];
        d.local.emplace_back(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                             a[11]);
        d.glmLocal.push_back(glmAffine(scene.local, k));
        d.eigenLocal.push_back(eigenAffine(scene.local, k));
    }
    d.world.resize(n);
    d.normal.resize(n);
    d.glmWorld.resize(n);
    d.glmNormal.resize(n);
    d.eigenWorld.resize(n);
    d.eigenNormal.resize(n);
    // A local pointer, which is why the three loops capture it by value. A capture by reference
    // would refer to this variable after the function has returned.
    const int* parent = scene.parent.data();

    Row& tree = addRow(
        "scene graph: world maps and normal matrices, per node", d.normal, d.glmNormal,
        d.eigenNormal,
        [parent] {
            loopTree(
                parent, d.local.data(), d.world.data(), d.normal.data(), n,
                [](const AffineMapR3& p, const AffineMapR3& l) { return p * l; },
                [](const AffineMapR3& w) { return w.NormalMatrix(); });
        },
        [parent] {
            loopTree(
                parent, d.glmLocal.data(), d.glmWorld.data(), d.glmNormal.data(), n,
                [](const glm::dmat4& p, const glm::dmat4& l) { return p * l; },
                [](const glm::dmat4& w) { return glm::inverseTranspose(glm::dmat3(w)); });
        },
        [parent] {
            loopTree(
                parent, d.eigenLocal.data(), d.eigenWorld.data(), d.eigenNormal.data(), n,
                [](const Eigen::Affine3d& p, const Eigen::Affine3d& l) -> Eigen::Affine3d {
                    return p * l;
                },
                [](const Eigen::Affine3d& w) -> Eigen::Matrix3d {
                    const Eigen::Matrix3d linear = w.linear();
                    return linear.inverse().transpose();
                });
        });
    // The world maps too, each library's as the affine rows compare them.
    tree.values[0] = [] {
        // World maps first, then normals, in one list of 4096 * (12 + 9) = 86016 numbers. All
        // three readers are replaced and must keep this order, as agree compares by position. The
        // default readers would cover the normals alone.
        Values r = valuesOf(d.world);
        const Values normals = valuesOf(d.normal);
        r.insert(r.end(), normals.begin(), normals.end());
        return r;
    };
    tree.values[1] = [] {
        Values r;
        for (const glm::dmat4& m : d.glmWorld) {
            // Cuts GLM's world matrices to their 3x4 part, as compareAffinePart does, so that the
            // counts match.
            put(r, glm::dmat4x3(m));
        }
        const Values normals = valuesOf(d.glmNormal);
        r.insert(r.end(), normals.begin(), normals.end());
        return r;
    };
    tree.values[2] = [] {
        Values r = valuesOf(d.eigenWorld);
        const Values normals = valuesOf(d.eigenNormal);
        r.insert(r.end(), normals.begin(), normals.end());
        return r;
    };
}

double nowNs()
{
    using Clock = std::chrono::steady_clock;
    // A steady clock does not jump when the system time is adjusted, so the difference of two
    // readings is a duration. A single reading means nothing by itself.
    return std::chrono::duration<double, std::nano>(Clock::now().time_since_epoch()).count();
}

// Nanoseconds per call of work, over enough calls to last about 200 µs.
double timeNs(const std::function<void()>& work, int calls)
{
    // Reads the clock once before and once after all calls, so the cost of the clock and of the
    // call through std::function is spread over the calls and is small against 4096 items.
    const double start = nowNs();
    for (int k = 0; k < calls; ++k) {
        work();
    }
    return (nowNs() - start) / calls;
}

int callsFor(const std::function<void()>& work)
{
    // An untimed first run brings code and data into the caches and touches the output pages.
    // Without it the single timed run would be too slow and the count too small.
    work();
    const double once = timeNs(work, 1);
    // A loop of 8000 ns gets 200000 / 8000 = 25 calls. One that takes longer than 200000 ns would
    // come to 0 and is raised to 1. The inner max keeps a reading of 0 from dividing by zero.
    return std::max(1, static_cast<int>(200e3 / std::max(once, 1.0)));
}

double median(std::vector<double> samples)
{
    // Sorts its own copy, so the caller's samples keep their order. For an even count this returns
    // the upper of the two middle values. At least one sample is required, and the callers check
    // for that where a loop may be absent.
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The machine's arithmetic rates in the widest vectors the batch forms use
// here, measured on eight independent chains each (so that throughput, not
// latency, bounds them): multiplies and adds in equal numbers, square roots,
// divides. Every chain keeps its value, so no denormal or overflow slows it,
// and passes through an empty asm each step, so that none is folded.
struct Rates {
    // The defaults stand for unmeasured rates: floorOf recognises a mulAddsPerNs of 0 and leaves
    // the arithmetic out.
    const char* width = "none";
    double mulAddsPerNs = 0.0, rootsPerNs = 0.0, dividesPerNs = 0.0;
};

#if defined(__x86_64__) && defined(__GNUC__)

// Eight independent chains, each in its own register (the empty asm keeps it
// there and keeps the compiler from folding the chain).
#define BENCH_EIGHT(step) step(0) step(1) step(2) step(3) step(4) step(5) step(6) step(7)

// Defines three functions for one vector width: mulAdds, roots and divides with the suffix
// appended. The attributes carry the instruction set, so each width can be compiled whatever the
// flags of the build, and is called only after a check of the processor. Lane 0 of some of the
// chains is returned so that the results are used.
#define BENCH_RATE_KERNELS(suffix, attributes, V)                                                  \
    attributes double mulAdds##suffix(double one, double zero, long steps)                         \
    {                                                                                              \
        using Vec = V;                                                                             \
        BENCH_EIGHT(BENCH_DECLARE_PAIR)                                                            \
        const Vec f = Vec{} + one, z = Vec{} + zero;                                               \
        for (long s = 0; s < steps; ++s) {                                                         \
            BENCH_EIGHT(BENCH_MUL_ADD)                                                             \
        }                                                                                          \
        return (m0 + a0 + m7 + a7)[0];                                                             \
    }                                                                                              \
    attributes double roots##suffix(double one, long steps)                                        \
    {                                                                                              \
        using Vec = V;                                                                             \
        BENCH_EIGHT(BENCH_DECLARE_ONE)                                                             \
        for (long s = 0; s < steps; ++s) {                                                         \
            BENCH_EIGHT(BENCH_ROOT)                                                                \
        }                                                                                          \
        return (r0 + r7)[0];                                                                       \
    }                                                                                              \
    attributes double divides##suffix(double one, long steps)                                      \
    {                                                                                              \
        using Vec = V;                                                                             \
        BENCH_EIGHT(BENCH_DECLARE_ONE)                                                             \
        const Vec d = Vec{} + one;                                                                 \
        for (long s = 0; s < steps; ++s) {                                                         \
            BENCH_EIGHT(BENCH_DIVIDE)                                                              \
        }                                                                                          \
        return (r0 + r7)[0];                                                                       \
    }

// The vector types of <immintrin.h> are GNU vectors: a scalar operand is
// spread over every lane, and the operators work lane by lane.
#define BENCH_DECLARE_PAIR(j) Vec m##j = Vec{} + (1.0 + j), a##j = Vec{} + (2.0 + j);
// Starts the chains at one + 0 to one + 7, different values so that they cannot be merged into
// one. Divided by 1 they keep their value, while repeated square roots draw them towards 1, for
// instance 4, 2, 1.41; either way they stay ordinary numbers.
#define BENCH_DECLARE_ONE(j) Vec r##j = Vec{} + (one + j);
// One multiply and one add on separate registers, not a fused operation, so each step counts two
// operations per chain. Multiplying by 1 and adding 0 leaves the values unchanged. The asm claims
// to read and write both registers, so the compiler has to carry out each step.
#define BENCH_MUL_ADD(j)                                                                           \
    m##j = m##j * f;                                                                               \
    a##j = a##j + z;                                                                               \
    __asm__ volatile("" : "+v"(m##j), "+v"(a##j));
// The root of the previous root, so each chain has to wait for itself, and the eight chains side
// by side are what keeps the unit busy.
#define BENCH_ROOT(j)                                                                              \
    r##j = BENCH_SQRT(r##j);                                                                       \
    __asm__ volatile("" : "+v"(r##j));
// Divides by a vector of ones that the compiler cannot know to be ones, as the value arrives
// through a run-time parameter.
#define BENCH_DIVIDE(j)                                                                            \
    r##j = r##j / d;                                                                               \
    __asm__ volatile("" : "+v"(r##j));
// BENCH_SQRT is the square root of the width being instantiated.
#define BENCH_SQRT _mm_sqrt_pd
// The 128-bit width needs no target attribute, because SSE2 belongs to every x86-64 processor. The
// macros for the steps are expanded here, so BENCH_SQRT takes the meaning it has at this point;
// hence the redefinition before each width.
BENCH_RATE_KERNELS(Sse2, __attribute__((noinline)), __m128d)
#undef BENCH_SQRT
#define BENCH_SQRT _mm256_sqrt_pd
BENCH_RATE_KERNELS(Avx2, __attribute__((noinline, target("avx2"))), __m256d)
#undef BENCH_SQRT
// With its own lanes as the source of the unmasked result: g++ warns about
// the undefined source _mm512_sqrt_pd passes.
#define BENCH_SQRT(x) _mm512_mask_sqrt_pd(x, 0xFF, x)
BENCH_RATE_KERNELS(Avx512, __attribute__((noinline, target("avx512f"))), __m512d)
#undef BENCH_SQRT

// Read at run time, so that no kernel's chains can be folded.
volatile double gOne = 1.0;
volatile double gZero = 0.0;

// One sample of a rate: operations per ns over the given steps.
template <class Kernel>
double ratePerNs(int lanes, double operationsPerStep, long steps, Kernel kernel)
{
    // The rate is lanes times operations per step times steps, divided by the elapsed time. With 4
    // lanes, 16 operations and 20000 steps that is 1,280,000 operations; in 100,000 ns they make
    // 12.8 per ns.
    const double start = nowNs();
    // Storing the result in a volatile variable makes the call necessary, so it cannot be dropped
    // as unused. It also keeps the work between the two readings of the clock.
    volatile double sink = kernel(steps);
    (void)sink;
    return lanes * operationsPerStep * steps / (nowNs() - start);
}

// One sample of each rate, in the widest vectors the processor has.
Rates sampleRates(long steps)
{
    Rates r;
    // Reads the volatile values once, outside the timed part, and passes them on as plain numbers.
    const double one = gOne, zero = gZero;
    // Asks the processor at run time, widest set first. Calling a kernel that the processor lacks
    // would stop the program with an illegal instruction.
    if (__builtin_cpu_supports("avx512f")) {
        r.width = "AVX-512 (8 lanes)";
        // The 16 counts eight multiplies and eight adds in each step. Roots and divides do one
        // operation per chain, hence 8.
        r.mulAddsPerNs =
            ratePerNs(8, 16, steps, [=](long s) { return mulAddsAvx512(one, zero, s); });
        r.rootsPerNs = ratePerNs(8, 8, steps, [=](long s) { return rootsAvx512(one, s); });
        r.dividesPerNs = ratePerNs(8, 8, steps, [=](long s) { return dividesAvx512(one, s); });
    } else if (__builtin_cpu_supports("avx2")) {
        r.width = "AVX2 (4 lanes)";
        r.mulAddsPerNs = ratePerNs(4, 16, steps, [=](long s) { return mulAddsAvx2(one, zero, s); });
        r.rootsPerNs = ratePerNs(4, 8, steps, [=](long s) { return rootsAvx2(one, s); });
        r.dividesPerNs = ratePerNs(4, 8, steps, [=](long s) { return dividesAvx2(one, s); });
    } else {
        // The fallback needs no test, as SSE2 is part of the base instruction set.
        r.width = "SSE2 (2 lanes)";
        r.mulAddsPerNs = ratePerNs(2, 16, steps, [=](long s) { return mulAddsSse2(one, zero, s); });
        r.rootsPerNs = ratePerNs(2, 8, steps, [=](long s) { return rootsSse2(one, s); });
        r.dividesPerNs = ratePerNs(2, 8, steps, [=](long s) { return dividesSse2(one, s); });
    }
    return r;
}
#else
// On other platforms or compilers nothing is measured and all rates stay 0, which leaves the copy
// time as the whole floor.
Rates sampleRates(long)
{
    return Rates{};
}
#endif

// Each rate's median over the samples.
Rates medianRates(const std::vector<Rates>& samples)
{
    // Takes the median of each rate by itself, so the three may come from different samples. The
    // width is the same in all samples of a run, and the last one is kept.
    Rates r;
    std::vector<double> mulAdds, roots, divides;
    for (const Rates& s : samples) {
        r.width = s.width;
        mulAdds.push_back(s.mulAddsPerNs);
        roots.push_back(s.rootsPerNs);
        divides.push_back(s.dividesPerNs);
    }
    r.mulAddsPerNs = median(mulAdds);
    r.rootsPerNs = median(roots);
    r.dividesPerNs = median(divides);
    return r;
}

// The rates on their own, before the rows: medians of fifteen samples.
Rates measureRates()
{
    std::vector<Rates> samples;
    for (int k = 0; k < kRepetitions; ++k) {
        // Five times as many steps as the samples taken between the rows, since this measurement
        // stands alone and is printed as the machine's reference.
        samples.push_back(sampleRates(100000));
    }
    return medianRates(samples);
}

#if defined(__x86_64__) && defined(__GNUC__)

// Copies bytes through the widest vector registers the processor has, one
// load and one store per register, as a batch form moves its elements. The
// empty asm keeps each register a register, so that the compiler neither
// turns the loop into a call of memcpy nor merges its steps. memcpy is
// faster still here (its `rep movsb` moves whole cache lines without
// passing them through registers), which no loop that computes can do.
#define BENCH_COPY_LOOP(name, attributes, bytesPerVector)                                          \
    attributes void name(const char* in, char* out, std::size_t bytes)                             \
    {                                                                                              \
        typedef double Vec __attribute__((vector_size(bytesPerVector)));                           \
        std::size_t k = 0;                                                                         \
        for (; k + sizeof(Vec) <= bytes; k += sizeof(Vec)) {                                       \
            Vec v;                                                                                 \
            std::memcpy(&v, in + k, sizeof v);                                                     \
            __asm__("" : "+x"(v));                                                                 \
            std::memcpy(out + k, &v, sizeof v);                                                    \
        }                                                                                          \
        std::memcpy(out + k, in + k, bytes - k);                                                   \
    }

// One copy of the loop for each width. A row of 3D vectors moves 98304 bytes, exactly 1536 steps
// of 64 bytes with nothing left over. For other sizes the closing memcpy moves the rest: 100 bytes
// are one step and 36 bytes.
BENCH_COPY_LOOP(copyLoopAvx512, __attribute__((noinline, target("avx512f"))), 64)
BENCH_COPY_LOOP(copyLoopAvx2, __attribute__((noinline, target("avx2"))), 32)
BENCH_COPY_LOOP(copyLoopSse2, __attribute__((noinline)), 16)

void copyLoop(const void* in, void* out, std::size_t bytes)
{
    // Chosen on the first call and kept, so later calls cost a check of the static and a call
    // through a pointer. The order from wide to narrow matches sampleRates, so the copy and the
    // arithmetic use the same width.
    static const auto kernel = __builtin_cpu_supports("avx512f") ? copyLoopAvx512
                               : __builtin_cpu_supports("avx2")  ? copyLoopAvx2
                                                                 : copyLoopSse2;
    kernel(static_cast<const char*>(in), static_cast<char*>(out), bytes);
}
#else
// Elsewhere memcpy stands for the loop.
void copyLoop(const void* in, void* out, std::size_t bytes)
{
    std::memcpy(out, in, bytes);
}
#endif

// The least time per item: the arithmetic at the measured rates (square
// roots and divides share one unit, multiplies and adds the others), or
// moving the bytes as fast as the copy loop moves them, whichever takes longer.
struct Floor {
    // ns is the larger of the two bounds, and memoryBound says which one it was, for the text in
    // the table.
    double ns;
    bool memoryBound;
};

// Worked through for normalising at 16 multiplies or adds, 1 root and 2 divides per ns: max(8 /
// 16, 1 / 1 + 1 / 2) = 1.5 ns. With a copy time of 1.2 ns the floor is 1.5 and arithmetic sets it;
// with 2 ns it would be 2 and memory would.
Floor floorOf(const Row& row, const Rates& rates, double copyNsPerItem)
{
    const Cost& c = row.cost;
    double arithmetic = 0.0;
    // Without measured rates the divisions below would be by 0. Testing one rate is enough,
    // because sampleRates sets all three or none.
    if (rates.mulAddsPerNs > 0.0) {
        arithmetic = std::max((c.multiplies + c.adds) / rates.mulAddsPerNs,
                              c.roots / rates.rootsPerNs + c.divides / rates.dividesPerNs);
    }
    const double memory = copyNsPerItem;
    // A tie counts as bound by memory.
    return Floor{std::max(arithmetic, memory), memory >= arithmetic};
}

// True if both lists have the same length and differ nowhere by more than the tolerance. The
// tolerance is set by the largest expected value of the whole row: if that is 250, differences up
// to 2.5e-10 pass, for small entries as well.
bool agree(const Values& expected, const Values& actual)
{
    // An empty list counts as a disagreement, so a row whose reader returns nothing is reported
    // and does not pass unnoticed.
    if (expected.size() != actual.size() || expected.empty()) {
        return false;
    }
    // Starts at 1, so the tolerance does not shrink below 1e-12 for rows whose values are all
    // small.
    double scale = 1.0;
    for (double x : expected) {
        scale = std::max(scale, std::fabs(x));
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Written as a negated <= so that a NaN in either list fails: comparisons with NaN are
        // false, and > would let it pass.
        if (!(std::fabs(expected[k] - actual[k]) <= 1e-12 * scale)) {
            return false;
        }
    }
    return true;
}

// Each loop once; the libraries round in different orders (and GLM and Eigen
// build rotations through quaternions), so agreement is to 1e-12 of the
// largest value, far below any mistake in a row.
int check()
{
    int failures = 0;
    for (Row& row : rows()) {
        // Fresh for every row, so the results of a library that has no loop here stay empty and
        // are skipped below.
        Values values[kLibraries];
        for (int lib = 0; lib < kLibraries; ++lib) {
            if (row.run[lib]) {
                // Each loop is read back right after it has run, because the next row may write to
                // the same output array.
                row.run[lib]();
                values[lib] = row.values[lib]();
            }
        }
        for (int lib = 1; lib < kLibraries; ++lib) {
            // This library is the reference, so a mistake in its own loop shows up as both peers
            // disagreeing.
            if (row.run[lib] && !agree(values[0], values[lib])) {
                std::printf("%s: %s disagrees with Varnolo\n", row.title.c_str(),
                            kLibraryNames[lib]);
                ++failures;
            }
        }
        if (row.valueForm) {
            // Writes to an array of its own, so values[0] and the value form's results can be
            // compared side by side.
            row.valueForm();
            if (!agree(values[0], row.valueFormValues())) {
                std::printf("%s: the value form disagrees with the compound form\n",
                            row.title.c_str());
                ++failures;
            }
        }
    }
    std::printf("%zu rows, %d disagreements\n", rows().size(), failures);
    // Becomes the exit status of the program, so a script or a test runner can tell failure
    // without reading the output.
    return failures == 0 ? 0 : 1;
}

// The time of one of the four loops a batch row runs in each repetition:
// the three libraries' and the copy loop of its bytes, with memcpy of them
// after.
// Turn kValueForm is a compound row's value form.
constexpr int kCopyLoop = kLibraries;
// Indices 0 to 2 stand for the libraries, 3 for the copy loop and 4 for the value form. They index
// the samples in report, which has kLibraries + 2 places for them.
constexpr int kValueForm = kLibraries + 1;

// Runs one loop calls times and returns the time per item. The caller has to ask only for loops
// that the row has: an empty std::function would throw when called, and a row without batch data
// has no bytes to copy.
double timeTurn(const Row& row, int turn, int calls)
{
    if (turn < kLibraries) {
        return timeNs(row.run[turn], calls) / kItems;
    }
    if (turn == kValueForm) {
        return timeNs(row.valueForm, calls) / kItems;
    }
    // Also divided by the number of items, so the copy time can be compared directly with the
    // loops' times and used by floorOf.
    return timeNs([&row] { copyLoop(row.copyIn, row.copyOut, row.copyBytes); }, calls) / kItems;
}

std::string cell(double ns)
{
    // NaN is the mark report uses for a loop that a row does not have.
    if (std::isnan(ns)) {
        return "—";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ns);
    return text;
}

void report()
{
    // Taken before any row has run and used in the printed text alone. The floors use the rates
    // sampled along with each batch row.
    const Rates rates = measureRates();
    // These lists, the ones after them and rowRates get one entry for every row, including a
    // placeholder where a row has no such figure, so that index r means the same row in all of
    // them.
    std::vector<double> ns[kLibraries];
    std::vector<double> copyLoopNs, memcpyNs, valueFormNs;
    // A batch row's floor takes the rates sampled in turn with its loops, so
    // that load from elsewhere slows the floor as it slows the loops.
    std::vector<Rates> rowRates;
    for (Row& row : rows()) {
        // The number of calls is set by this library's loop and used for the row's other loops
        // too, so all of them are averaged over the same number of calls, even if a slower one
        // then takes longer than 200 µs.
        const int calls = callsFor(row.run[0]);
        // The loops this row has: the libraries', and the copy loop of a batch.
        std::vector<int> present;
        // Collects the indices of the loops that exist, so the rotation below goes over these and
        // no turn is empty.
        for (int lib = 0; lib < kLibraries; ++lib) {
            if (row.run[lib]) {
                present.push_back(lib);
            }
        }
        if (row.batch) {
            present.push_back(kCopyLoop);
        }
        if (row.valueForm) {
            present.push_back(kValueForm);
        }
        const int turns = static_cast<int>(present.size());
        std::vector<double> samples[kLibraries + 2];
        std::vector<double> memcpys;
        std::vector<Rates> rateSamples;
        for (int rep = 0; rep < kRepetitions; ++rep) {
            for (int turn = 0; turn < turns; ++turn) {
                // Shifts the starting loop by one in each repetition. With three loops the orders
                // are 0 1 2, then 1 2 0, then 2 0 1, so over 15 repetitions each loop comes first,
                // second and third five times, and none gains from its place.
                const int which = present[(rep + turn) % turns];
                samples[which].push_back(timeTurn(row, which, calls));
            }
            if (row.batch) {
                // Timed after the turns and outside the rotation, since memcpy is a figure for
                // comparison and does not enter the floor.
                memcpys.push_back(
                    timeNs([&row] { std::memcpy(row.copyOut, row.copyIn, row.copyBytes); }, calls) /
                    kItems);
                // A shorter sample than in measureRates, as it is taken in every repetition of a
                // batch row.
                rateSamples.push_back(sampleRates(20000));
            }
        }
        for (int lib = 0; lib < kLibraries; ++lib) {
            // A missing loop has no samples, and median needs at least one, so NaN fills the place
            // and is printed as a dash.
            ns[lib].push_back(samples[lib].empty() ? NAN : median(samples[lib]));
        }
        copyLoopNs.push_back(row.batch ? median(samples[kCopyLoop]) : 0.0);
        valueFormNs.push_back(row.valueForm ? median(samples[kValueForm]) : NAN);
        memcpyNs.push_back(row.batch ? median(memcpys) : 0.0);
        // Default rates as a placeholder keep the index in step for rows that are not batches.
        rowRates.push_back(row.batch ? medianRates(rateSamples) : Rates{});
    }

    std::printf("(ns per item, median of %d repetitions over arrays of %zu)\n\n", kRepetitions,
                kItems);
    std::printf("| operation | Varnolo | GLM | Eigen | Varnolo / faster peer |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: |\n");
    for (std::size_t r = 0; r < rows().size(); ++r) {
        // The first table leaves out what the two tables below show, so each row is printed once.
        if (rows()[r].batch || rows()[r].valueForm) {
            continue;
        }
        // A peer without the operation shows a dash, and the other is the faster.
        const double best = std::fmin(ns[1][r], ns[2][r]);
        std::printf("| %s | %.2f | %s | %s | %.2f |\n", rows()[r].title.c_str(), ns[0][r],
                    cell(ns[1][r]).c_str(), cell(ns[2][r]).c_str(), ns[0][r] / best);
    }

    std::printf("\nCompound operators as o = a; o op= b over the output array, against the "
                "peers' own compound operators (their value form of the cross product, which "
                "they have in no other form) and the library's value form o = a op b:\n\n");
    std::printf("| compound operator | Varnolo | Varnolo value form | GLM | Eigen | "
                "Varnolo / value form | Varnolo / faster peer |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    for (std::size_t r = 0; r < rows().size(); ++r) {
        if (!rows()[r].valueForm) {
            continue;
        }
        // Compound rows are registered with loops for both peers, so both times are numbers here.
        const double best = std::fmin(ns[1][r], ns[2][r]);
        std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", rows()[r].title.c_str(),
                    ns[0][r], valueFormNs[r], ns[1][r], ns[2][r], ns[0][r] / valueFormNs[r],
                    ns[0][r] / best);
    }

    std::printf("\nBatch forms against the peers' loops, and the floor: the larger of the "
                "arithmetic at the machine's rates in %s vectors and a loop that copies the "
                "batch's input to its output through the same vector registers. The copy loop "
                "and a sample of the rates are timed in turn with the three loops of each row "
                "(medians of %d repetitions, as the times; the rates of an arithmetic bound are "
                "given beside it). Measured alone before the rows the rates were %.1f "
                "multiplies or adds, %.2f square roots, %.2f divides per ns. memcpy of the same "
                "bytes for comparison.\n\n",
                rates.width, kRepetitions, rates.mulAddsPerNs, rates.rootsPerNs,
                rates.dividesPerNs);
    std::printf("| batch | Varnolo | GLM | Eigen | Varnolo / faster peer | floor | bound by | "
                "Varnolo / floor | memcpy | Varnolo / memcpy |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | --- | ---: | ---: | ---: |\n");
    for (std::size_t r = 0; r < rows().size(); ++r) {
        const Row& row = rows()[r];
        if (!row.batch) {
            continue;
        }
        // A ratio below 1 in the table means that this library's batch form was faster than the
        // better of the two peers.
        const double best = std::min(ns[1][r], ns[2][r]);
        const Rates& here = rowRates[r];
        // Combines this row's own rates with its own copy time, both measured in turn with its
        // loops.
        const Floor f = floorOf(row, here, copyLoopNs[r]);
        char bound[160];
        // The text names the bound that gave the floor. Among the arithmetic bounds, the presence
        // of a square root picks the wording for roots and divides; the other batch rows have none
        // and show multiplies and adds.
        if (f.memoryBound) {
            std::snprintf(bound, sizeof bound, "memory: %.0f bytes", row.cost.bytes);
        } else if (row.cost.roots > 0.0) {
            std::snprintf(bound, sizeof bound,
                          "arithmetic: %.0f square root, %.0f divide (%.2f, %.2f per ns)",
                          row.cost.roots, row.cost.divides, here.rootsPerNs, here.dividesPerNs);
        } else {
            std::snprintf(bound, sizeof bound,
                          "arithmetic: %.0f multiplies, %.0f adds (%.1f per ns)",
                          row.cost.multiplies, row.cost.adds, here.mulAddsPerNs);
        }
        std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f | %s | %.2f | %.2f | %.2f |\n",
                    row.title.c_str(), ns[0][r], ns[1][r], ns[2][r], ns[0][r] / best, f.ns, bound,
                    ns[0][r] / f.ns, memcpyNs[r], ns[0][r] / memcpyNs[r]);
    }
}

} // namespace

// Sets the array placement, builds the data, registers the rows and then either checks or times
// them. The three data objects live here because the registered loops refer to them until the end.
int main(int argc, char** argv)
{
    // Leaves out argv[0], the program name. Options are matched as whole strings in any order, and
    // an unknown one has no effect.
    const std::vector<std::string> options(argv + 1, argv + argc);
    const auto has = [&options](const char* option) {
        return std::find(options.begin(), options.end(), option) != options.end();
    };
    if (has("--past-line")) {
        // Must come before the first call of inputs(), which allocates the first arrays: memory
        // handed out with one offset cannot be released with another.
        arrayOffset() = 16;
    }
    VarnoloData v = makeVarnolo(inputs());
    GlmData g = makeGlm(inputs());
    EigenData e = makeEigen(inputs());
    // Registration does no timing. The order of these calls fixes the order of the lines in each
    // table and of the messages from check.
    registerRows(v, g, e);
    registerEverydayRows(v, g, e);
    registerHelperRows(v, g, e);
    registerGlmRows(v, g);
    registerTransformRows(v, g);
    registerCameraRows(v, g);
    registerBatchRows(v, g, e);
    registerCompoundRows(v, g, e);
    registerSceneRows(v, g, e);
    // Checked after all rows are registered, so it covers every table. The report is then left out
    // and the exit status is that of the check.
    if (has("--check")) {
        return check();
    }
    report();
    return 0;
}
