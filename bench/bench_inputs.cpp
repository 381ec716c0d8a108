/*
 * Generates, from one fixed seed, the numbers that the benchmark implementations convert into
 * their own types. A single random generator feeds first the pool entries and then the long
 * arrays, so the values depend on the order of the draws: one added or moved changes those after
 * it. The result is built on the first call of inputs() and shared by reference from then on.
 */
#include "bench_inputs.h"
#include "bench_random.h"

#include <cmath>

namespace bench {
namespace {

// Entries in [-1, 1) with n added to the diagonal: far from singular, so the
// inverses and solves stay finite and no row times denormals or infinities.
void appendMatrix(Random& random, std::vector<double>& out, int n)
{
    for (int column = 0; column < n; ++column) {
        for (int row = 0; row < n; ++row) {
            out.push_back(random.next() + (row == column ? n : 0.0));
        }
    }
}

// Draws points until one lies between radius 0.1 and 1, then scales it to length 1. The lower
// limit keeps the division away from a tiny norm.
void appendUnit(Random& random, double (&v)[3])
{
    double normSq;
    do {
        v[0] = random.next();
        v[1] = random.next();
        v[2] = random.next();
        normSq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    } while (normSq < 0.01 || normSq > 1.0);
    const double norm = std::sqrt(normSq);
    v[0] /= norm;
    v[1] /= norm;
    v[2] /= norm;
}

Inputs makeInputs()
{
    Random random(20261222);
    Inputs in;
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        appendMatrix(random, in.mat4A, 4);
        appendMatrix(random, in.mat4B, 4);
        appendMatrix(random, in.mat3A, 3);
        appendMatrix(random, in.mat3B, 3);
        for (auto* affine : {&in.affineA, &in.affineB}) {
            appendMatrix(random, *affine, 3);
            for (int k = 0; k < 3; ++k) {
                affine->push_back(10.0 * random.next());
            }
        }
        for (int k = 0; k < 3; ++k) {
            in.rhs3.push_back(random.next());
        }

        double u[3];
        appendUnit(random, u);
        in.axis.insert(in.axis.end(), u, u + 3);
        in.angle.push_back(3.0 * random.next());

        // Away from parallel and antiparallel, so every library takes its
        // general path.
        double from[3], to[3], dot;
        do {
            appendUnit(random, from);
            appendUnit(random, to);
            dot = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
        } while (dot > 0.99 || dot < -0.99);
        in.fromUnit.insert(in.fromUnit.end(), from, from + 3);
        in.toUnit.insert(in.toUnit.end(), to, to + 3);

        // With draws in [-1, 1), left and bottom lie in (-2, -1], right and top in [1, 2), near in
        // [-1.25, -0.75) and far in [1, 3). No extent of the box can therefore reach zero.
        const double left = -1.0 - random.next() * 0.5 - 0.5;
        const double right = 1.0 + random.next() * 0.5 + 0.5;
        const double bottom = -1.0 - random.next() * 0.5 - 0.5;
        const double top = 1.0 + random.next() * 0.5 + 0.5;
        const double near = -1.0 + random.next() * 0.25;
        const double far = 2.0 + random.next();
        in.ortho.insert(in.ortho.end(), {left, right, bottom, top, near, far});
    }
    for (std::size_t i = 0; i < kArraySize; ++i) {
        for (int k = 0; k < 4; ++k) {
            in.vec4.push_back(random.next());
        }
        for (int k = 0; k < 3; ++k) {
            in.vec3A.push_back(random.next());
            in.vec3B.push_back(random.next());
        }
    }
    return in;
}

} // namespace

const Inputs& inputs()
{
    static const Inputs in = makeInputs();
    return in;
}

} // namespace bench
