#!/usr/bin/env python3
"""Writes the tables of the library's own exp, log and atan2 (portable_math/src/portable_*_table.h).

Every entry is a value rounded to nearest from 300-bit arithmetic (python3-mpmath),
split into doubles hi + mid + lo, each the nearest double to what is left.
    python3 portable_math/tools/make_tables.py portable_math/src
"""
import sys
import mpmath
from mpmath import mpf

mpmath.mp.prec = 300


def rn(v, bits=53):
    """v rounded to nearest (ties to even) with the given number of significant bits, as a float."""
    if v == 0:
        return 0.0
    m, e = mpmath.frexp(v)  # v = m * 2^e, 0.5 <= |m| < 1
    scaled = m * mpf(2) ** bits
    n = int(mpmath.nint(scaled))
    return float(mpmath.ldexp(mpf(n), e - bits))


def parts(v, count=3, first_bits=53):
    out = []
    rest = mpf(v)
    for i in range(count):
        p = rn(rest, first_bits if i == 0 else 53)
        out.append(p)
        rest -= mpf(p)
    return out


def lit(x):
    return float.hex(x) if x != 0 else "0.0"


def header(what):
    return ("#pragma once\n\n// " + what + "\n// Written by portable_math/tools/make_tables.py; do not edit.\n\n"
            "namespace varnolo {\nnamespace portable_math {\nnamespace tables {\n\n")


def header_with_stdint(what):
    return header(what).replace("namespace varnolo {", "#include <cstdint>\n\nnamespace varnolo {", 1)


FOOTER = "\n} // namespace tables\n} // namespace portable_math\n} // namespace varnolo\n"


def exp_table():
    s = header_with_stdint("2^(j/128) for j = 0..127 as hi (26 bits, so that hi times a 27-bit\n"
                           "// number is exact) + mid + lo, and ln 2 / 128 in three parts of 35, 35\n"
                           "// and 53 bits (k times either of the first two is exact for |k| < 2^18).")
    l1, l2, l3 = parts(mpmath.log(2) / 128, 3, 35)
    # the second part with 35 bits as well
    rest = mpmath.log(2) / 128 - mpf(l1)
    l2 = rn(rest, 35)
    l3 = rn(rest - mpf(l2))
    s += "constexpr double kExpLn2By128[3] = {%s, %s, %s};\n" % (lit(l1), lit(l2), lit(l3))
    s += "constexpr double kExp128ByLn2 = %s;\n" % lit(rn(128 / mpmath.log(2)))
    n = int(mpmath.floor(mpmath.log(2) * mpf(2) ** 256))
    s += "// ln 2 truncated to 256 fraction bits, 32-bit limbs from the lowest.\n"
    s += "constexpr std::uint32_t kExpLn2Limbs[9] = {%s};\n\n" % ", ".join(
        "0x%08xU" % ((n >> (32 * i)) & 0xffffffff) for i in range(9))
    s += "constexpr double kExp2[128][3] = {\n"
    for j in range(128):
        h, m, l = parts(mpf(2) ** (mpf(j) / 128), 3, 26)
        s += "    {%s, %s, %s},\n" % (lit(h), lit(m), lit(l))
    s += "};\n\n"
    # The fast step's reduction by ln 2 / 256: the first part with 34 bits, so
    # that k times it is exact for |k| < 2^19 (|x| < 1420).
    f1 = rn(mpmath.log(2) / 256, 34)
    f2 = rn(mpmath.log(2) / 256 - mpf(f1))
    s += "// The fast step's: ln 2 / 256 as a part of 34 bits (k times it is exact for\n"
    s += "// |k| < 2^19) and the nearest double to the rest, 256 / ln 2, and 2^(j/256)\n"
    s += "// for j = 0..255 as the nearest double plus the nearest double to the rest.\n"
    s += "constexpr double kExpLn2By256[2] = {%s, %s};\n" % (lit(f1), lit(f2))
    s += "constexpr double kExp256ByLn2 = %s;\n" % lit(rn(256 / mpmath.log(2)))
    s += "constexpr double kExp2Fast[256][2] = {\n"
    for j in range(256):
        h, l = parts(mpf(2) ** (mpf(j) / 256), 2)
        s += "    {%s, %s},\n" % (lit(h), lit(l))
    s += "};\n"
    return s + FOOTER


LOG_SWITCH = 106


def log_table():
    s = header("For j = 0..256 (m in [1 + (j - 1/2)/256, 1 + (j + 1/2)/256), clipped to [1, 2)):\n"
               "// c = K/512 (K integer, 9 bits) with |m c - 1| smallest over the bucket (1 and\n"
               "// 1/2 at the ends), and -log(c), or -log(2c) from j = %d on (where the\n"
               "// argument's exponent is raised by one), as hi (a multiple of 2^-42, so that\n"
               "// hi + E ln2's hi is exact) + mid + lo; ln 2 as hi (42 bits) + mid + lo.\n"
               "// Every |m c - 1| is below %s." % (LOG_SWITCH, "%s"))
    ln2 = parts(mpmath.log(2), 3, 42)
    body = "constexpr int kLogSwitch = %d;\n" % LOG_SWITCH
    body += "constexpr double kLogLn2[3] = {%s, %s, %s};\n\n" % tuple(lit(x) for x in ln2)
    body += "struct LogEntry {\n    double c;\n    double minusLog[3];\n};\n\n"
    body += "constexpr LogEntry kLog[257] = {\n"
    rmax = mpf(0)
    for j in range(257):
        lo = max(mpf(1), 1 + (mpf(j) - mpf(1) / 2) / 256)
        hi = min(mpf(2), 1 + (mpf(j) + mpf(1) / 2) / 256)
        if j == 0:
            c = mpf(1)
        elif j == 256:
            c = mpf(1) / 2
        else:
            best = None
            centre = 2 / (lo + hi)
            for k in range(int(centre * 512) - 2, int(centre * 512) + 3):
                cc = mpf(k) / 512
                worst = max(abs(lo * cc - 1), abs(hi * cc - 1))
                if best is None or worst < best[0]:
                    best = (worst, cc)
            c = best[1]
        r = max(abs(lo * c - 1), abs(hi * c - 1))
        rmax = max(rmax, r)
        # m c - 1 is a multiple of 2^-61 and must fit in 53 bits.
        assert r < mpf(2) ** -8
        v = -mpmath.log(c) if j < LOG_SWITCH else -mpmath.log(2 * c)
        h = float(mpmath.nint(v * mpf(2) ** 42) / mpf(2) ** 42)
        m = rn(v - mpf(h))
        l = rn(v - mpf(h) - mpf(m))
        # With E = 0 the sum hi + r is formed by Dekker's fast two-sum: hi's
        # exponent must be at least r's.
        if h != 0:
            assert mpmath.floor(mpmath.log(abs(h), 2)) >= mpmath.floor(mpmath.log(r, 2))
        body += "    {%s, {%s, %s, %s}},\n" % (lit(float(c)), lit(h), lit(m), lit(l))
    body += "};\n"
    s = s % ("2^%.2f" % float(mpmath.log(rmax, 2)))
    return s + body + FOOTER


def limbs(v):
    n = int(mpmath.floor(v * mpf(2) ** 256))
    return "{" + ", ".join("0x%08xU" % ((n >> (32 * i)) & 0xffffffff) for i in range(9)) + "}"


def atan_table():
    s = header_with_stdint("atan(i/64) for i = 0..64 as hi + mid + lo, and pi and pi/2 in three parts;\n"
                           "// atan(i/64) also truncated to 256 fraction bits, 32-bit limbs from the lowest.")
    s += "constexpr double kPi[3] = {%s, %s, %s};\n" % tuple(lit(x) for x in parts(mpmath.pi))
    s += "constexpr double kHalfPi[3] = {%s, %s, %s};\n\n" % tuple(lit(x) for x in parts(mpmath.pi / 2))
    s += "constexpr double kAtan[65][3] = {\n"
    for i in range(65):
        h, m, l = parts(mpmath.atan(mpf(i) / 64))
        s += "    {%s, %s, %s},\n" % (lit(h), lit(m), lit(l))
    s += "};\n\n"
    s += "constexpr std::uint32_t kAtanLimbs[65][9] = {\n"
    for i in range(65):
        s += "    %s,\n" % limbs(mpmath.atan(mpf(i) / 64))
    s += "};\n"
    return s + FOOTER


def main():
    out = sys.argv[1]
    with open(out + "/portable_exp_table.h", "w") as f:
        f.write(exp_table())
    with open(out + "/portable_log_table.h", "w") as f:
        f.write(log_table())
    with open(out + "/portable_atan2_table.h", "w") as f:
        f.write(atan_table())


main()
