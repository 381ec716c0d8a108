// Reading the table of hard-to-round inputs.

#include "accuracy_functions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace accuracy {
namespace {

// A 64-bit pattern written as 0x followed by up to 16 hexadecimal digits.
bool parseBits(const std::string& word, std::uint64_t& bits)
{
    // This leaves 1 to 16 characters after 0x, and 16 hexadecimal digits just fill 64 bits.
    if (word.size() < 3 || word.size() > 18 || word.compare(0, 2, "0x") != 0) {
        return false;
    }
    char* end = nullptr;
    // strtoull sets errno on failure but does not clear it on success, so an old error would
    // reject a good word.
    errno = 0;
    bits = std::strtoull(word.c_str() + 2, &end, 16);
    return errno == 0 && *end == '\0';
}

} // namespace

// Rows are appended: what the vector held stays, and after a bad line the good rows before it
// remain although the result is false.
bool readHardCases(const char* path, std::vector<HardCase>& rows)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return false;
    }
    std::string line;
    // Blank and # lines are counted too, so the number in a message matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        HardCase row;
        if (!(words >> row.function) || row.function[0] == '#') {
            continue;
        }
        int inputs = row.function == "atan2" ? 2 : 1;
        std::uint64_t bits[3];
        bool good = true;
        // One pass more than there are inputs, for the expected result: it lands in bits[1] for
        // one input and in bits[2] for atan2.
        for (int i = 0; i <= inputs && good; ++i) {
            std::string word;
            good = static_cast<bool>(words >> word) && parseBits(word, bits[i]);
        }
        if (!good) {
            std::fprintf(stderr, "%s:%d: expected \"%s\" and %d patterns 0x...\n", path, number,
                         row.function.c_str(), inputs + 1);
            return false;
        }
        row.argument = {fromBits(bits[0]), inputs == 2 ? fromBits(bits[1]) : 0.0};
        row.expected = fromBits(bits[inputs]);
        rows.push_back(row);
    }
    return true;
}

} // namespace accuracy
