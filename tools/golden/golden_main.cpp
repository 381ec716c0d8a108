// Prints the result bits of every library operation on seeded inputs, or
// compares them with a committed file of the same lines.

#include "cases.h"

#if defined(VARNOLO_PORTABLE_MATH)
#include <portable_math.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

void usage()
{
    std::fputs("usage: varnolo_golden [--readable]\n"
               "       varnolo_golden --check FILE [--default-nan-any-sign] [--list-differing]\n"
               "       varnolo_golden --documented\n"
               "Prints one line per result, compares the lines with FILE, or compares\n"
               "the values the documentation gives with the computed ones.\n"
               "--default-nan-any-sign accepts a NaN that arithmetic creates with either\n"
               "sign bit (processors differ there), and lists where it happened.\n"
               "--list-differing names every differing line as \"differs: <operation> <case>\".\n",
               stderr);
}

// The order of the add calls fixes the order of the output, and check() pairs lines by position. A
// group that is moved, or inserted before others, therefore makes every committed file out of date
// from that point on.
Record allLines()
{
    Record r;
    r.comment("Result bits of the linear-algebra library on seeded inputs.");
    r.comment("<operation> <case>: <inputs> -> <outputs>; doubles as 16 hex digits of their bits,");
    r.comment("floats as 8, booleans 0/1; matrices entry by entry in column order.");
    r.comment(
        "Written by tools/golden from a g++ -O0 build; every configuration must reproduce it.");
#if defined(VARNOLO_PORTABLE_MATH)
    r.comment("The portable library: C.* lines are its own sin, cos, tan, atan2, exp and log.");
#endif
    addScalarCases(r);
    addR3Cases(r);
    addR4Cases(r);
    addLoopCases(r);
    addQuaternionCases(r);
    addComposedCases(r);
    addExtremeLengthCases(r);
    addTransformCases(r);
    addGeometryCases(r);
    addCameraCases(r);
    addVectorHelperCases(r);
    addQuaternionHelperCases(r);
    addDocumentedCases(r);
    return r;
}

// Matches only the 16-digit form with a zero payload, in either sign. A NaN with other payload
// bits, or one written as an 8-digit float, is not excused and must match exactly.
bool isDefaultNan(const std::string& word)
{
    return word == "7ff8000000000000" || word == "fff8000000000000";
}

// True when the two lines differ only where both hold a default NaN.
bool differOnlyInNanSign(const std::string& a, const std::string& b)
{
    // Equal length lets the word positions found in a be used on b as well: i stays below both
    // sizes, so b.substr cannot throw.
    if (a.size() != b.size()) {
        return false;
    }
    std::size_t i = 0;
    while (i < a.size()) {
        // For "op 3: 7ff8000000000000" the words start at 0, 3 and 6. The last find gives npos, so
        // j becomes 22, and i = 23 ends the loop.
        std::size_t j = a.find(' ', i);
        if (j == std::string::npos) {
            j = a.size();
        }
        const std::string wa = a.substr(i, j - i);
        const std::string wb = b.substr(i, j - i);
        if (wa != wb && !(isDefaultNan(wa) && isDefaultNan(wb))) {
            return false;
        }
        i = j + 1;
    }
    return true;
}

// The text before the first space; a line without a space is returned whole, because find then
// gives npos.
std::string opName(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

// Returns the exit status: 0 when the file matches, 1 when it does not, 2 when it cannot be
// opened.
int check(const char* path, bool nanAnySign, bool listDiffering)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);) {
        expected.push_back(line);
    }
    const Record actual = allLines();
    // A reference into actual, which must stay alive for as long as got is used.
    const std::vector<std::string>& got = actual.lines();

    const std::size_t common = expected.size() < got.size() ? expected.size() : got.size();
    int differing = 0;
    std::map<std::string, int> nanSign;
    std::vector<std::string> differingNames;
    for (std::size_t k = 0; k < common; ++k) {
        if (expected[k] == got[k]) {
            continue;
        }
        // Lines accepted here are tallied per operation and do not count as differing, so they
        // leave the exit status alone.
        if (nanAnySign && differOnlyInNanSign(expected[k], got[k])) {
            ++nanSign[opName(got[k])];
            continue;
        }
        // Only the first 20 differences are printed in full; later ones still count and are still
        // named by --list-differing.
        if (differing < 20) {
            std::printf("line %zu differs\n- %s\n+ %s\n", k + 1, annotate(expected[k]).c_str(),
                        annotate(got[k]).c_str());
        }
        ++differing;
        // Keeps "<operation> <case>", so "op 3: ..." gives "op 3". The colon is searched for from
        // the first space on, so one inside the operation name would not cut it short.
        differingNames.push_back(got[k].substr(0, got[k].find(':', got[k].find(' '))));
    }
    if (expected.size() != got.size()) {
        std::printf("%s has %zu lines, this build writes %zu\n", path, expected.size(), got.size());
        // common is the smaller size, so at most one of these two loops prints, and it stops after
        // five lines.
        for (std::size_t k = common; k < got.size() && k < common + 5; ++k) {
            std::printf("+ %s\n", got[k].c_str());
        }
        for (std::size_t k = common; k < expected.size() && k < common + 5; ++k) {
            std::printf("- %s\n", expected[k].c_str());
        }
    }
    for (const auto& entry : nanSign) {
        std::printf("default NaN of the other sign: %d line(s) of %s\n", entry.second,
                    entry.first.c_str());
    }
    if (listDiffering) {
        for (const std::string& name : differingNames) {
            std::printf("differs: %s\n", name.c_str());
        }
    }
#if defined(VARNOLO_PORTABLE_MATH)
    std::printf("error-free product: %s\n", varnolo::portable_math::ProductPath());
#endif
    std::printf("golden bits: %zu lines compared, %d differ\n", common, differing);
    // A file that is merely shorter or longer fails too, even when differing is 0.
    return differing == 0 && expected.size() == got.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The plain output is what --check reads back; the readable form adds decimal values and would
    // not match.
    if (argc == 1 || (argc == 2 && std::strcmp(argv[1], "--readable") == 0)) {
        const bool readable = argc == 2;
        const Record all = allLines();
        for (const std::string& line : all.lines()) {
            // The conditional yields a temporary string that lives until fputs returns, so the
            // c_str() pointer stays valid for the call.
            std::fputs((readable ? annotate(line) : line).c_str(), stdout);
            std::fputc('\n', stdout);
        }
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) {
        bool nanAnySign = false;
        bool listDiffering = false;
        // Options start after the file name at argv[2]. An unknown one stops the run before any
        // results are computed.
        for (int k = 3; k < argc; ++k) {
            if (std::strcmp(argv[k], "--default-nan-any-sign") == 0) {
                nanAnySign = true;
            } else if (std::strcmp(argv[k], "--list-differing") == 0) {
                listDiffering = true;
            } else {
                usage();
                return 2;
            }
        }
        return check(argv[2], nanAnySign, listDiffering);
    }
    if (argc == 2 && std::strcmp(argv[1], "--documented") == 0) {
        return checkDocumentedValues() == 0 ? 0 : 1;
    }
    usage();
    return 2;
}
