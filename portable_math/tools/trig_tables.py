#!/usr/bin/env python3
"""Prints the constants of portable_math/src/portable_reduce.cpp and portable_trig.cpp.

The bits of 2/pi (32 to a word, after two zero words), pi/2 in 256-bit fixed
point, pi/2 as a double-double and as three doubles, the four Cody-Waite parts
of pi/2 (33, 33, 53 and 53 significant bits) and the tables of sin(j/256)
and cos(j/256), and of tan(j/256), as double-doubles, all from mpmath at 2000
bits (the tables' rows before clang-format). Then, for
portable_math/tests/trig_functions.cpp, one double in every fourth binade from 1 to
2^1024 that lies close to a multiple of pi/2 (from the continued fraction of
2^(e+1)/pi: m * 2^e with m a multiple of a convergent's denominator).
"""

from mpmath import cos, floor, log, mp, mpf, nint, pi, sin, tan

mp.prec = 2000


def double_double(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def near_multiple(e):
    """m * 2^e, 2^52 <= m < 2^53, with m * 2^(e+1)/pi close to an integer."""
    alpha = mpf(2) ** (e + 1) / pi
    x = alpha - floor(alpha)
    q_prev, q = 0, 1
    best = None
    while x != 0:
        y = 1 / x
        a = int(floor(y))
        q_prev, q = q, a * q + q_prev
        if q >= 2**53:
            break
        x = y - a
        t = -(-(2**52) // q)
        for m in (q * t, q * (t + 1), q * 2 * t):
            if 2**52 <= m < 2**53:
                v = m * alpha
                d = abs(v - nint(v))
                if best is None or d < best[0]:
                    best = (d, m)
    return float(mpf(best[1]) * mpf(2) ** e)


def truncated(v, bits):
    scale = mpf(2) ** (bits - 1 - int(floor(log(abs(v), 2))))
    return floor(v * scale) / scale


def main():
    words = [0, 0]
    f = 2 / pi
    for _ in range(44):
        f *= 2**32
        w = int(floor(f))
        words.append(w)
        f -= w
    print("// kTwoOverPi")
    for i in range(0, len(words), 6):
        print("    " + ", ".join("0x%08xU" % w for w in words[i:i + 6]) + ",")

    v = int(floor(pi / 2 * mpf(2) ** 256))
    print("// kHalfPi")
    print(", ".join("0x%08xU" % ((v >> (32 * i)) & 0xFFFFFFFF) for i in range(9)))
    hi, lo = double_double(pi / 2)
    print("// kHalfPiDD and kP1, kP2", hi.hex(), lo.hex(), "kP3", float(pi / 2 - mpf(hi) - mpf(lo)).hex())
    print("// kTwoOverPiD", float(2 / pi).hex())

    c1 = truncated(pi / 2, 33)
    c2 = truncated(pi / 2 - c1, 33)
    c3 = mpf(float(pi / 2 - c1 - c2))
    c4 = mpf(float(pi / 2 - c1 - c2 - c3))
    print("// kC1 %s kC2 %s kC3 %s kC4 %s (rest %.3e)"
          % (float(c1).hex(), float(c2).hex(), float(c3).hex(), float(c4).hex(),
             float(pi / 2 - c1 - c2 - c3 - c4)))

    print("// kTable")
    for j in range(203):
        s = double_double(sin(mpf(j) / 256))
        c = double_double(cos(mpf(j) / 256))
        row = (s[0], s[1], c[0], c[1])
        print("    {%s}," % ", ".join(x.hex() for x in row))

    print("// kTanTable")
    for j in range(203):
        t = double_double(tan(mpf(j) / 256))
        print("    {%s}," % ", ".join(x.hex() for x in t))

    print("// kNearMultiples")
    values = [near_multiple(e).hex() for e in range(-52, 972, 4)]
    for i in range(0, len(values), 4):
        print("    " + ", ".join(values[i:i + 4]) + ",")


if __name__ == "__main__":
    main()
