#pragma once

// The steps of the library's own elementary functions, and the verdict of the
// rounding test that ends each step but the last.
//
// Every rounding test is written VARNOLO_STEP_DECIDES(step, test). In the
// library that is the test itself. The forced-path tests compile the sources a
// second time with VARNOLO_FORCED_STEPS defined: there a test program can make
// the rounding test of every step before a chosen one report "undecided", so
// that the next step runs on every input and its answers can be checked.

namespace varnolo {
namespace portable_math {
namespace steps {

// The steps that end in a rounding test, in the order they run. Not every
// function has each: exp has the three for |x| < 708, log and atan2 the last
// two, sin, cos and tan the fast one; the last step follows them.
enum Step : int {
    Quick = 1,    // an evaluation in double, error about 2^-60
    Fast = 2,     // in double-double to about 2^-66
    Accurate = 3, // in double-double to about 2^-100
};

// The number of steps with a rounding test: below = kTested + 1 forces every
// input through the last step.
constexpr int kTested = 3;

#if defined(VARNOLO_FORCED_STEPS)
// One test program at a time, one thread: plain counters.
struct Force {
    int below = 0;                               // tests of steps before this one fail
    unsigned long long tested[kTested + 1] = {}; // tests evaluated, by step
    unsigned long long forced[kTested + 1] = {}; // of them, made to fail
    unsigned long long kept[kTested + 1] = {};   // of them, keeping the step's result
};
inline Force force;

inline bool decides(int step, bool decided)
{
    ++force.tested[step];
    if (step < force.below) {
        ++force.forced[step];
        return false;
    }
    force.kept[step] += decided ? 1 : 0;
    return decided;
}

#define VARNOLO_STEP_DECIDES(step, decided)                                                        \
    (::varnolo::portable_math::steps::decides((step), (decided)))
#else
#define VARNOLO_STEP_DECIDES(step, decided) (decided)
#endif

} // namespace steps
} // namespace portable_math
} // namespace varnolo
