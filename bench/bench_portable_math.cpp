// The library's own elementary functions against the C library's, each pair on
// the same seeded array of inputs, every result consumed. Each row reports
// per_call, the seconds of one call; scripts/run-math-benchmarks.sh puts the
// pairs side by side.

#include "portable_math.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each array has this many elements, and each benchmark iteration makes this many calls;
// reportPerCall relies on the two being equal.
constexpr std::size_t kCount = 4096;
constexpr double kPi = 3.141592653589793;

// A fixed 64-bit generator (splitmix64), so that the inputs are the same with
// every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // The added constant is odd, so state_ passes through all 2^64 values before it repeats. The
    // unsigned arithmetic wraps modulo 2^64 by definition, which the mixing depends on.
    std::uint64_t bits()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

    // Uniform in [lo, hi).
    double uniform(double lo, double hi)
    {
        // The shift leaves 53 bits, which a double holds exactly, so the factor is a multiple of
        // 2^-53 below 1. For example, a shifted value of 2^52 gives 0.5, and uniform(-20, 20) then
        // returns 0.
        return lo + (hi - lo) * (static_cast<double>(bits() >> 11) * 0x1p-53);
    }

    // 2^u with u uniform in [lo, hi), with a random sign when signed.
    double logUniform(double lo, double hi, bool withSign)
    {
        const double x = std::exp2(uniform(lo, hi));
        // The sign takes a second draw, and only when withSign is true, so a signed value advances
        // the generator twice and an unsigned one once.
        return withSign && (bits() & 1) ? -x : x;
    }

    // Every positive normal double with the same chance for each exponent:
    // a random exponent field in [1, 2046] and random significand bits.
    double positiveNormal()
    {
        // The remainder is 0 to 2045, so adding 1 avoids field 0 (zero and subnormals) and field
        // 2047 (infinity and NaN). Shifting the second draw by 12 leaves 52 significand bits and a
        // clear sign bit. Field 1023 with a zero significand would be 1.0.
        const std::uint64_t exponent = 1 + bits() % 2046;
        const std::uint64_t word = (exponent << 52) | (bits() >> 12);
        double x;
        // Copying the bytes reinterprets the bits without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&x, &word, sizeof x);
        return x;
    }

private:
    std::uint64_t state_;
};

// unary adds the enumerator's value to its seed, so reordering these changes the inputs being
// timed.
enum class Inputs { Pi, Big, ExpRange, NearOne, AllPositive, Square };

// The generator starts afresh on each call, so equal kind and seed give equal arrays; this is what
// makes the two halves of a pair comparable.
std::vector<double> makeInputs(Inputs kind, std::uint64_t seed)
{
    Random random(seed);
    std::vector<double> x(kCount);
    for (double& v : x) {
        switch (kind) {
        case Inputs::Pi:
            v = random.uniform(-kPi, kPi);
            break;
        case Inputs::Big:
            v = random.logUniform(-10.0, 20.0, true);
            break;
        case Inputs::ExpRange:
            v = random.uniform(-20.0, 20.0);
            break;
        case Inputs::NearOne:
            v = random.uniform(0.25, 4.0);
            break;
        case Inputs::AllPositive:
            v = random.positiveNormal();
            break;
        case Inputs::Square:
            v = random.uniform(-1.0, 1.0);
            break;
        }
    }
    return x;
}

void reportPerCall(benchmark::State& state)
{
    // The rate flag multiplies by the iterations and divides by the time, and kInvert takes the
    // reciprocal. With 1000 iterations in 0.04096 s, 4096000 calls give 1e8 per second, reported
    // as 1e-8 s.
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(kCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

template <double (*F)(double)> void unary(benchmark::State& state, Inputs kind)
{
    const std::vector<double> x = makeInputs(kind, 1 + static_cast<std::uint64_t>(kind));
    for (auto _ : state) {
        double sum = 0.0;
        for (double v : x)
            sum += F(v);
        // The sum depends on each result, so keeping it alive keeps the calls; one addition per
        // call is timed with them.
        benchmark::DoNotOptimize(sum);
    }
    reportPerCall(state);
}

template <double (*F)(double, double)> void binary(benchmark::State& state, Inputs kind)
{
    // Separate seeds keep the two coordinates from being equal, which would leave atan2 only
    // points on the diagonal.
    const std::vector<double> y = makeInputs(kind, 100);
    const std::vector<double> x = makeInputs(kind, 101);
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < kCount; ++i)
            sum += F(y[i], x[i]);
        benchmark::DoNotOptimize(sum);
    }
    reportPerCall(state);
}

// The std functions are overloaded; these wrappers have the one exact signature that the template
// parameter F needs.
double glibcSin(double x)
{
    return std::sin(x);
}
double glibcCos(double x)
{
    return std::cos(x);
}
double glibcTan(double x)
{
    return std::tan(x);
}
double glibcExp(double x)
{
    return std::exp(x);
}
double glibcLog(double x)
{
    return std::log(x);
}
double glibcAtan2(double y, double x)
{
    return std::atan2(y, x);
}

struct Row {
    const char* function;
    const char* inputs;
    Inputs kind;
    void (*portable)(benchmark::State&, Inputs);
    void (*glibc)(benchmark::State&, Inputs);
};

} // namespace

// Rows are named function/implementation/inputs, which the script's table
// reads back.
int main(int argc, char** argv)
{
    const Row rows[] = {
        {"sin", "[-pi,pi]", Inputs::Pi, unary<portable_math::sin>, unary<glibcSin>},
        {"sin", "+-[2^-10,2^20] log-uniform", Inputs::Big, unary<portable_math::sin>,
         unary<glibcSin>},
        {"cos", "[-pi,pi]", Inputs::Pi, unary<portable_math::cos>, unary<glibcCos>},
        {"cos", "+-[2^-10,2^20] log-uniform", Inputs::Big, unary<portable_math::cos>,
         unary<glibcCos>},
        {"tan", "[-pi,pi]", Inputs::Pi, unary<portable_math::tan>, unary<glibcTan>},
        {"tan", "+-[2^-10,2^20] log-uniform", Inputs::Big, unary<portable_math::tan>,
         unary<glibcTan>},
        {"exp", "[-20,20]", Inputs::ExpRange, unary<portable_math::exp>, unary<glibcExp>},
        {"log", "[0.25,4]", Inputs::NearOne, unary<portable_math::log>, unary<glibcLog>},
        {"log", "all positive normals, log-uniform", Inputs::AllPositive, unary<portable_math::log>,
         unary<glibcLog>},
        {"atan2", "(y,x) in [-1,1]^2", Inputs::Square, binary<portable_math::atan2>,
         binary<glibcAtan2>},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.function) + "/";
        // A registered name looks like sin/portable/[-pi,pi]. Both halves of a pair receive the
        // same row.kind.
        benchmark::RegisterBenchmark((name + "portable/" + row.inputs).c_str(), row.portable,
                                     row.kind);
        benchmark::RegisterBenchmark((name + "glibc/" + row.inputs).c_str(), row.glibc, row.kind);
    }
    // Initialize removes the flags it recognizes from argv, so whatever remains is reported as an
    // error before anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
