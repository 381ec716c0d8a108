// Checks the library's own elementary functions against MPFR's correctly
// rounded values on special values, the rows of a table of hard cases and
// random inputs, counting misrounded results and the largest error in ulps.
//
//   portable_math_accuracy [--function NAME]... [--count N] [--seed S] [--show K]
//                          [--cases FILE] [--time]
//
// Without --function every registered function is checked. --cases adds the
// table's rows for the checked functions, each row's result checked against
// MPFR as well. Exits with 1 when a correctly rounded function misrounds one
// result (or another is 1 ulp or more away) or a row disagrees with MPFR, with
// 2 on a bad command line or table.
//
// Built against the forced copy of the functions (portable_math_accuracy_forced)
// it takes --undecided quick, fast or all: the rounding tests of that step and
// of those before it always fail, so that the next step answers (all: the last
// step answers every input), and it fails unless that reached the function's
// tests; --undecided none only counts the tests each step ran.

#include "accuracy_functions.h"

#include <mpfr.h>

#if defined(VARNOLO_FORCED_STEPS)
#include "portable_steps.h"
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace accuracy {

std::uint64_t Random::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Random::unit()
{
    return static_cast<double>(next() >> 11) * 0x1p-53;
}

double fromBits(std::uint64_t u)
{
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

double randomFinite(Random& random)
{
    for (;;) {
        std::uint64_t u = random.next();
        if (((u >> 52) & 0x7ff) != 0x7ff) {
            return fromBits(u);
        }
    }
}

double logUniform(Random& random, int emin, int emax, bool positiveOnly)
{
    int e = emin + static_cast<int>(random.below(static_cast<std::uint64_t>(emax - emin + 1)));
    std::uint64_t significand = random.next() & 0xfffffffffffffULL;
    std::uint64_t u;
    if (e < -1022) {
        // 2^e <= x < 2^(e+1) among the subnormals: the leading bit sits at e + 1074.
        int lead = e + 1074;
        u = (1ULL << lead) | (significand >> (52 - lead));
    } else {
        u = (static_cast<std::uint64_t>(e + 1023) << 52) | significand;
    }
    if (!positiveOnly && (random.next() & 1)) {
        u |= 0x8000000000000000ULL;
    }
    return fromBits(u);
}

double nearby(Random& random, double x, int spread)
{
    std::uint64_t range = 1ULL << spread;
    std::int64_t step =
        static_cast<std::int64_t>(random.below(2 * range + 1)) - static_cast<std::int64_t>(range);
    std::uint64_t u = bitsOf(x);
    // Stepping the pattern of a positive double steps its value; keep the sign.
    if (x < 0) {
        step = -step;
    }
    std::uint64_t v = u + static_cast<std::uint64_t>(step);
    if ((v ^ u) >> 63) {
        return x;
    }
    return fromBits(v);
}

static std::vector<Function>& table()
{
    static std::vector<Function> registered;
    return registered;
}

int registerFunction(const Function& function)
{
    table().push_back(function);
    return 0;
}

const std::vector<Function>& functions()
{
    return table();
}

namespace {

struct Stats {
    std::uint64_t count = 0;
    std::uint64_t misrounded = 0;
    double maxUlps = 0;
    Argument worst{0, 0};
};

class Reference {
public:
    Reference()
    {
        mpfr_inits2(53, y_, x_, rounded_, static_cast<mpfr_ptr>(nullptr));
        mpfr_inits2(200, exact_, diff_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Reference() { mpfr_clears(y_, x_, rounded_, exact_, diff_, static_cast<mpfr_ptr>(nullptr)); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // The correctly rounded double of f at a, subnormals rounded as doubles are.
    double rounded(const Function& f, Argument a)
    {
        mpfr_set_d(y_, a.y, MPFR_RNDN);
        mpfr_set_d(x_, a.x, MPFR_RNDN);
        mpfr_exp_t emin = mpfr_get_emin();
        mpfr_exp_t emax = mpfr_get_emax();
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        int t = evaluate(f, rounded_);
        t = mpfr_check_range(rounded_, t, MPFR_RNDN);
        mpfr_subnormalize(rounded_, t, MPFR_RNDN);
        double r = mpfr_get_d(rounded_, MPFR_RNDN);
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
        return r;
    }

    // |result - f(a)| in units of the last place of f(a) as a double
    // (2^-1074 below the normal range, 2^971 above the largest finite).
    double ulps(const Function& f, double result)
    {
        evaluate(f, exact_);
        if (mpfr_nan_p(exact_) || std::isnan(result)) {
            return (mpfr_nan_p(exact_) && std::isnan(result)) ? 0 : INFINITY;
        }
        if (mpfr_inf_p(exact_) || std::isinf(result)) {
            return (mpfr_inf_p(exact_) && std::isinf(result) &&
                    (mpfr_sgn(exact_) > 0) == (result > 0))
                       ? 0
                       : INFINITY;
        }
        long e = mpfr_zero_p(exact_) ? -2000 : static_cast<long>(mpfr_get_exp(exact_)) - 1;
        long ulpExponent = e - 52;
        if (ulpExponent < -1074) {
            ulpExponent = -1074;
        }
        if (ulpExponent > 971) {
            ulpExponent = 971;
        }
        mpfr_set_d(diff_, result, MPFR_RNDN);
        mpfr_sub(diff_, diff_, exact_, MPFR_RNDN);
        mpfr_mul_2si(diff_, diff_, -ulpExponent, MPFR_RNDN);
        return std::fabs(mpfr_get_d(diff_, MPFR_RNDN));
    }

private:
    int evaluate(const Function& f, mpfr_ptr out)
    {
        return f.mpfr1 ? f.mpfr1(out, y_, MPFR_RNDN) : f.mpfr2(out, y_, x_, MPFR_RNDN);
    }

    mpfr_t y_, x_, rounded_, exact_, diff_;
};

double call(const Function& f, Argument a)
{
    return f.portable1 ? f.portable1(a.y) : f.portable2(a.y, a.x);
}

void print(const Function& f, Argument a)
{
    if (f.portable1) {
        std::printf("%a (%.17g)", a.y, a.y);
    } else {
        std::printf("(%a, %a) (%.17g, %.17g)", a.y, a.x, a.y, a.x);
    }
}

void check(const Function& f, Argument a, Reference& reference, Stats& stats, long& show)
{
    double result = call(f, a);
    double expected = reference.rounded(f, a);
    ++stats.count;
    bool same = std::isnan(expected) ? std::isnan(result) : bitsOf(result) == bitsOf(expected);
    // An overflow to infinity that MPFR rounds to infinity too is exact.
    double ulps = same && std::isinf(result) ? 0 : reference.ulps(f, result);
    if (!same) {
        ++stats.misrounded;
        if (show > 0) {
            --show;
            std::printf("  %s", f.name);
            print(f, a);
            std::printf(" = %a, expected %a (%.3f ulp)\n", result, expected, ulps);
        }
    }
    if (ulps > stats.maxUlps || std::isnan(ulps)) {
        stats.maxUlps = ulps;
        stats.worst = a;
    }
}

Argument draw(const Function& f, Random& random, unsigned totalWeight)
{
    unsigned pick = static_cast<unsigned>(random.below(totalWeight));
    for (const Source& s : f.sources) {
        if (pick < s.weight) {
            return s.draw(random);
        }
        pick -= s.weight;
    }
    return f.sources.back().draw(random);
}

double nanosecondsPerCall(const Function& f, const std::vector<Argument>& inputs, bool portable)
{
    volatile double sink = 0;
    auto start = std::chrono::steady_clock::now();
    double sum = 0;
    for (const Argument& a : inputs) {
        if (f.portable1) {
            sum += portable ? f.portable1(a.y) : f.system1(a.y);
        } else {
            sum += portable ? f.portable2(a.y, a.x) : f.system2(a.y, a.x);
        }
    }
    auto stop = std::chrono::steady_clock::now();
    sink = sum;
    static_cast<void>(sink);
    return std::chrono::duration<double, std::nano>(stop - start).count() /
           static_cast<double>(inputs.size());
}

void time(const Function& f, std::uint64_t seed)
{
    for (const Source& s : f.sources) {
        Random random(seed);
        std::vector<Argument> inputs(1000000);
        for (Argument& a : inputs) {
            a = s.draw(random);
        }
        // The fastest of seven alternating runs each, against other load on the machine.
        double ours = INFINITY;
        double theirs = INFINITY;
        for (int run = 0; run < 7; ++run) {
            ours = std::fmin(ours, nanosecondsPerCall(f, inputs, true));
            theirs = std::fmin(theirs, nanosecondsPerCall(f, inputs, false));
        }
        std::printf("  %-6s %-40s %7.1f ns  C library %7.1f ns  ratio %.2f\n", f.name, s.what, ours,
                    theirs, ours / theirs);
    }
}

// A table row: the library's result and the row's against MPFR's.
void checkRow(const Function& f, const HardCase& row, Reference& reference, Stats& stats,
              long& show, std::uint64_t& disagreeing)
{
    double expected = reference.rounded(f, row.argument);
    if (bitsOf(expected) != bitsOf(row.expected)) {
        ++disagreeing;
        std::printf("  %s", f.name);
        print(f, row.argument);
        std::printf(": the table says %a, MPFR %a\n", row.expected, expected);
    }
    check(f, row.argument, reference, stats, show);
}

#if defined(VARNOLO_FORCED_STEPS)
namespace steps = varnolo::portable_math::steps;

// --undecided STEP: the rounding tests of STEP and of every step before it fail.
bool parseForce(const std::string& word, int& below)
{
    if (word == "none") {
        below = steps::Quick;
    } else if (word == "quick") {
        below = steps::Fast;
    } else if (word == "fast") {
        below = steps::Accurate;
    } else if (word == "all") {
        below = steps::kTested + 1;
    } else {
        return false;
    }
    return true;
}

void startForcing(int below)
{
    steps::force = steps::Force{};
    steps::force.below = below;
}

// Prints how many rounding tests each of the function's steps ran, how many
// were made to fail and how many passed; false if one that should have been
// made to fail never was.
bool reportForcing(const Function& f)
{
    bool reached = true;
    std::printf("  %s, rounding tests run, made to fail, passed:", f.name);
    for (int step : f.testedSteps) {
        std::printf(" step %d %llu %llu %llu;", step, steps::force.tested[step],
                    steps::force.forced[step], steps::force.kept[step]);
        if (step < steps::force.below) {
            reached = reached && steps::force.forced[step] != 0;
        }
    }
    std::printf("%s\n", reached ? "" : "  FAILED: a step's rounding test was never reached");
    return reached;
}
#else
bool parseForce(const std::string&, int&)
{
    std::fprintf(stderr, "--undecided needs the forced copy: portable_math_accuracy_forced\n");
    return false;
}
void startForcing(int) {}
bool reportForcing(const Function&)
{
    return true;
}
#endif

int usage()
{
    std::fprintf(stderr, "usage: portable_math_accuracy [--function NAME]... [--count N] "
                         "[--seed S] [--show K] [--cases FILE] [--undecided none|quick|fast|all] "
                         "[--time]\n");
    return 2;
}

} // namespace
} // namespace accuracy

int main(int argc, char** argv)
{
    using namespace accuracy;
    std::vector<std::string> names;
    std::uint64_t count = 100000;
    std::uint64_t seed = 1;
    long show = 10;
    bool timing = false;
    const char* casesPath = nullptr;
    int forceBelow = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--function" && hasValue) {
            names.emplace_back(argv[++i]);
        } else if (arg == "--count" && hasValue) {
            count = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--show" && hasValue) {
            show = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--cases" && hasValue) {
            casesPath = argv[++i];
        } else if (arg == "--undecided" && hasValue) {
            if (!parseForce(argv[++i], forceBelow)) {
                return usage();
            }
        } else if (arg == "--time") {
            timing = true;
        } else {
            return usage();
        }
    }
    std::vector<const Function*> chosen;
    for (const Function& f : functions()) {
        bool wanted = names.empty();
        for (const std::string& n : names) {
            wanted = wanted || n == f.name;
        }
        if (wanted) {
            chosen.push_back(&f);
        }
    }
    if (chosen.size() != (names.empty() ? functions().size() : names.size())) {
        std::fprintf(stderr, "unknown function; known:");
        for (const Function& f : functions()) {
            std::fprintf(stderr, " %s", f.name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }

    std::vector<HardCase> rows;
    if (casesPath && !readHardCases(casesPath, rows)) {
        return 2;
    }
    for (const HardCase& row : rows) {
        bool known = false;
        for (const Function& f : functions()) {
            known = known || row.function == f.name;
        }
        if (!known) {
            std::fprintf(stderr, "%s: no function \"%s\"\n", casesPath, row.function.c_str());
            return 2;
        }
    }

    bool failed = false;
    Reference reference;
    for (const Function* f : chosen) {
        if (timing) {
            time(*f, seed);
            continue;
        }
        auto start = std::chrono::steady_clock::now();
        startForcing(forceBelow);
        Stats stats;
        for (const Argument& a : f->specials) {
            check(*f, a, reference, stats, show);
        }
        std::uint64_t specials = stats.count;
        std::uint64_t disagreeing = 0;
        for (const HardCase& row : rows) {
            if (row.function == f->name) {
                checkRow(*f, row, reference, stats, show, disagreeing);
            }
        }
        std::uint64_t hard = stats.count - specials;
        unsigned totalWeight = 0;
        for (const Source& s : f->sources) {
            totalWeight += s.weight;
        }
        Random random(seed);
        for (std::uint64_t i = 0; i < count; ++i) {
            check(*f, draw(*f, random, totalWeight), reference, stats, show);
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bool bad = f->correctlyRounded ? stats.misrounded != 0 : !(stats.maxUlps < 1);
        bad = bad || disagreeing != 0;
        std::printf("%s: %llu special + %llu hard-case + %llu random inputs (seed %llu): "
                    "%llu misrounded, largest error %.4f ulp at ",
                    f->name, static_cast<unsigned long long>(specials),
                    static_cast<unsigned long long>(hard), static_cast<unsigned long long>(count),
                    static_cast<unsigned long long>(seed),
                    static_cast<unsigned long long>(stats.misrounded), stats.maxUlps);
        print(*f, stats.worst);
        if (disagreeing != 0) {
            std::printf("; %llu table rows disagree with MPFR",
                        static_cast<unsigned long long>(disagreeing));
        }
        std::printf("; %.1f s%s\n", seconds, bad ? "  FAILED" : "");
        if (forceBelow != 0 && !reportForcing(*f)) {
            bad = true;
        }
        failed = failed || bad;
    }
    return failed ? 1 : 0;
}
