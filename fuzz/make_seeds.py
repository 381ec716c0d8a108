#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

    python3 fuzz/make_seeds.py

Every target reads its input as one byte choosing the case, one byte of
flags for that case, then the values the case asks for: doubles as 8 raw
little-endian bytes, and a byte after the three (or four) doubles of each
shaped unit vector, whose value minus 3 (or minus 15) sets the small
deviation of its length (so 3 and 15 give none). The seeds hold ordinary
values, identity and rotation maps and the special values; the fuzzer takes
it from there. The files are rewritten from scratch on each run.
"""

import math
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

NAN = struct.unpack("<d", struct.pack("<Q", 0x7FF8000000000001))[0]
NEG_NAN = struct.unpack("<d", struct.pack("<Q", 0xFFF8000000000000))[0]
INF = math.inf
SUBNORMAL = 5e-324
SPECIALS = [0.0, -0.0, INF, -INF, NAN, NEG_NAN, SUBNORMAL, 1.7976931348623157e308]

ID3 = [1, 0, 0, 0, 1, 0, 0, 0, 1]
ID4 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
QUARTER_Z3 = [0, 1, 0, -1, 0, 0, 0, 0, 1]  # column order
HALF_X3 = [1, 0, 0, 0, -1, 0, 0, 0, -1]
SPD_ROWS = [4, 1, 2, 1, 3, 1, 2, 1, 5]
COUNTING9 = list(range(1, 10))
COUNTING16 = list(range(1, 17))


def d(*values):
    return b"".join(struct.pack("<d", float(v)) for v in values)


def byte(*values):
    return bytes(values)


def unit3(x, y, z, k=0):
    return d(x, y, z) + byte(k + 3)


def unit4(x, y, z, w, k=0):
    return d(x, y, z, w) + byte(k + 15)


def seeds_vector3():
    return {
        "ops-ordinary": byte(0, 0) + d(1.5, -2, 0.25, 0.5, 4, -3, 3),
        "ops-specials": byte(0, 0) + d(*SPECIALS[:7]),
        "maxabs": byte(1, 0) + d(-1, 0.5, -0.75),
        "maxabs-nan-y": byte(1, 0) + d(1, NAN, -2),
        "ortho-unit": byte(2, 1) + unit3(0.6, 0, 0.8) + d(*([7] * 9)),
        "ortho-diagonal": byte(2, 1) + unit3(0.5, 0.5, math.sqrt(0.5)),
        "ortho-zero": byte(2, 0) + d(0, 0, 0),
        "rotate-quarter": byte(3, 1) + d(1, 2, 3) + unit3(0, 0, 1) + d(math.pi / 2, 0, 1, 0),
        "rotate-zero-dir": byte(3, 0) + d(1, 0, 0, 0, 0, 0, 2, 0, -0.0, 0),
    }


def seeds_map3():
    return {
        "constructors": byte(0, 0) + d(*COUNTING9) + d(*SPECIALS, 1),
        "products-counting": byte(1, 0) + d(*COUNTING9) + d(0, 0, 0, 1, 0, 0, 0, 0, 0),
        "products-rotations": byte(1, 0) + d(*QUARTER_Z3) + d(*HALF_X3),
        "products-specials": byte(1, 0) + d(*SPECIALS, 1) + d(*reversed(SPECIALS), 2),
        "determinant": byte(2, 0) + d(1, 1, 0, 0, 1, 2, 1, 0, 1),
        "determinant-moderate": byte(2, 1) + d(0.1, 3, -7, 1e-3, 2.5, 0, 4, -0.5, 9),
        "solve": byte(3, 0) + d(2, 0, 0, 0, 4, 0, 0, 0, 8) + d(2, 4, 8),
        "solve-singular": byte(3, 0) + d(*COUNTING9) + d(1, 1, 1),
        "solve-raw": byte(3, 1) + d(*SPECIALS, 1) + d(1, 2, 3),
    }


def seeds_affine3():
    swap = [0, 1, 0, 1, 0, 0, 0, 0, 1]  # by rows, as stored
    return {
        "constructors": byte(0, 0) + d(*range(1, 13)) + d(*SPECIALS, 1, 2, 3, 4),
        "compose": byte(1, 0) + d(*ID3, 1, 2, 3) + d(*swap, 10, 0, 0),
        "compose-specials": byte(1, 0) + d(*SPECIALS, 1, 2, 3, 4) + d(*range(12)),
        "with-linear": byte(2, 0) + d(*ID3, 1, 2, 3) + d(*QUARTER_Z3),
        "with-linear-specials": byte(2, 0) + d(*range(12)) + d(*SPECIALS, -0.0),
    }


def seeds_inverse3():
    factors = d(0.5, -0.25, 2) + d(4, 3, 5)
    return {
        "general": byte(0, 0) + d(*SPD_ROWS) + d(2, 0, 0, 0, 2, 0, 0, 0, 2, 2, 4, 6),
        "general-singular": byte(0, 0) + d(*COUNTING9) + d(*range(12)),
        "general-moderate": byte(0, 1) + d(0.1, 3, -7, 1e-3, 2.5, 0, 4, -0.5, 9) + d(*range(12)),
        "symmetric": byte(1, 0) + d(*SPD_ROWS) + d(*([99] * 9)),
        "symmetric-specials": byte(1, 0) + d(*SPECIALS, 1),
        "symmetric-moderate": byte(1, 1) + d(*SPD_ROWS),
        "definite": byte(2, 0) + d(*SPD_ROWS) + d(*([99] * 9)),
        "definite-factors": byte(2, 1) + d(*SPD_ROWS) + factors,
        "definite-singular": byte(2, 0) + d(1, 0, 0, 0, 0, 0, 0, 0, 1),
        "definite-moderate": byte(2, 16) + d(*SPD_ROWS),
        "semidefinite": byte(3, 0) + d(1, 0, 0, 0, 0, 0, 0, 0, 1),
        "semidefinite-factors": byte(3, 1 | 4) + d(*SPD_ROWS) + factors,
        "semidefinite-negative": byte(3, 0) + d(4, 2, 0, 2, 3, 0, 0, 0, -5),
        "semidefinite-moderate": byte(3, 16) + d(1, 0, 0, 0, 0, 0, 0, 0, 1),
    }


def seeds_rotation3():
    angle = math.pi / 2
    return {
        "set-rotate": byte(0, 0) + unit3(0, 0, 1) + d(angle, 1, 0) + d(*ID3) + d(*ID3),
        "set-rotate-near-tolerance": byte(0, 0) + unit3(1, 0, 0, 2) + d(0.5, 0.6, 0.8),
        "set-rotate-raw": byte(0, 1) + d(1.0000009, 0, 0, 4, 0, 0),
        "y-then-x": byte(1, 0) + d(angle, 0) + d(*SPECIALS, 1),
        "renormalize": byte(2, 1) + unit3(0, 0, 1) + d(0.5) + d(*range(9)),
        "renormalize-raw": byte(2, 0) + d(1.001, 0.002, 0, -0.001, 0.999, 0.003, 0, 0, 1),
        "read-back-rotation": byte(3, 2) + d(*ID3) + unit3(0, 0, 1) + d(4),
        "read-back-half-turn": byte(3, 4) + d(*ID3) + byte(0b110),
        "read-back-screw": byte(3, 0) + d(0, 1, 0, -1, 0, 0, 0, 0, 1) + d(*([5] * 4)) + d(1, 1, 2),
        "to-map-unit": byte(4, 2) + unit3(1, 0, 0) + unit3(0, 1, 0),
        "to-map-opposite": byte(4, 4) + unit3(0.6, 0.8, 0) + d(-1),
        "to-map-zero": byte(4, 6) + d(0, 0, 0),
        "any-length": byte(5, 0) + d(1, 2, 3, -2, 0.5, 1),
        "any-length-opposite-tiny": byte(5, 4 | 16) + unit3(1, 2, 3) + d(-3) + byte(0),
        "any-length-parallel-huge": byte(5, 4 | 16) + unit3(0, 3, 4) + d(2) + byte(40),
    }


def seeds_vector4():
    return {
        "ops-ordinary": byte(0, 0) + d(1, 2, 3, 4, 5, 6, 7, 8, 5),
        "ops-specials": byte(0, 0) + d(*SPECIALS, 0.5),
        "projection": byte(1, 1) + unit4(1, 0, 0, 0) + d(1, 1, 0, 0),
        "projection-specials": byte(1, 0) + d(*SPECIALS),
        "great-circle": byte(2, 0) + unit4(1, 0, 0, 0) + d(0, math.pi / 2, 0, 0),
        "great-circle-perpendicular": byte(2, 2) + unit4(0.5, 0.5, 0.5, 0.5) + d(1, 2, 3, 4),
        "great-circle-zero": byte(2, 0) + unit4(0, 0.6, 0, 0.8) + d(0, -0.0, 0, 0),
    }


def seeds_map4():
    return {
        "setters": byte(0, 0) + d(*COUNTING16) + d(*(SPECIALS * 2)),
        "setters-orthographic": byte(0, 0) + d(*ID4) + d(*([3] * 16 * 5)) + d(1, 2, 3, 0)
        + d(0, 9, 0, 9, -1, 1),
        "products": byte(1, 0) + d(*COUNTING16) + d(*ID4),
        "products-translations": byte(1, 0) + d(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1)
        + d(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1),
        "products-specials": byte(1, 0) + d(*(SPECIALS * 2)) + d(*COUNTING16),
        "entrywise": byte(2, 0) + d(*COUNTING16) + d(*(SPECIALS * 2)) + d(-0.5),
        "inverse": byte(3, 0) + d(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 0, 0, 0, 10) + d(1, 2, 3, 4),
        "inverse-moderate": byte(3, 1) + d(2, 0.5, 0, 0, 0, 4, 0, 1, 0, 0, 5, 0, 3, 0, 0, 10)
        + d(1, 2, 3, 4),
        "inverse-singular": byte(3, 0) + d(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1)
        + d(1, 1, 1, 1),
        "tensor": byte(4, 0) + d(1, 2, 3, 4, 1, 0, 0, 0),
        "tensor-specials": byte(4, 0) + d(*SPECIALS),
    }


def seeds_rotation4():
    return {
        "set-rotate": byte(0, 0) + d(0, 1, 0, 0, 2, 0),
        "set-rotate-specials": byte(0, 1) + d(NAN, INF, SUBNORMAL, 0, -0.0, 0),
        "complete-one": byte(1, 0) + unit4(1, 0, 0, 0) + d(0, 0, 0, 1) + byte(15, 15, 0),
        "complete-two": byte(1, 0) + unit4(1, 0, 0, 0) + d(0, 0, 0, 1) + byte(15, 15, 2),
        "complete-three": byte(1, 4) + unit4(0, 0, 1, 0) + d(0, 0, 0, 1) + byte(15, 15, 3),
        "complete-given": byte(1, 12) + unit4(0.5, 0.5, 0.5, 0.5) + d(1, -1, 0, 0)
        + byte(15, 15, 5),
        "complete-near-tolerance": byte(1, 0) + unit4(0.6, 0.8, 0, 0, 9) + d(0, 0, 1, 0)
        + byte(24, 24, 6),
        "renormalize": byte(2, 0) + d(1.02, 0, 0, 0) + d(1.02, 0, 0, 0, *ID4[4:]),
        "to-map": byte(3, 2) + unit4(1, 0, 0, 0) + unit4(0, 1, 0, 0),
        "to-map-general": byte(3, 2) + unit4(0.1, 0.2, 0.3, 0.4) + unit4(-0.5, 0.1, 0.7, 0.2),
        "to-map-near-opposite": byte(3, 2) + unit4(0, 1, 0, 0) + unit4(1e-7, -1, 0, 0),
        "to-map-opposite": byte(3, 6) + unit4(0.5, 0.5, 0.5, 0.5),
        "to-map-raw": byte(3, 1) + d(*SPECIALS),
    }


def seeds_text():
    seeds = {}
    for flags, name in [(0, "g17"), (1, "e16"), (2, "hex"), (3, "g6"), (4 | 8, "g17-upper-plus")]:
        seeds["vector3-" + name] = byte(0, flags) + d(1.5, -2, 0.25)
        seeds["map3-" + name] = byte(1, flags) + d(*COUNTING9) + d(*ID3)
    seeds["vector3-specials"] = byte(0, 0) + d(NEG_NAN, -INF, -0.0)
    seeds["map3-specials"] = byte(1, 2) + d(*SPECIALS, 0.1) + d(*QUARTER_Z3)
    seeds["affine3"] = byte(2, 0) + d(*range(1, 13))
    seeds["affine3-specials"] = byte(2, 1) + d(*SPECIALS, 0.1, 1e-310, 1 / 3, 2 / 3)
    seeds["vector4"] = byte(3, 0) + d(1, 0.5, -2, 0)
    seeds["vector4-specials"] = byte(3, 4) + d(NAN, INF, SUBNORMAL, -1e300)
    return seeds


def quat(w, x, y, z):
    return d(w, x, y, z)


Q_QUARTER_Z = quat(math.cos(math.pi / 4), 0, 0, math.sin(math.pi / 4))
Q_GENERAL = quat(0.5, 0.5, -0.5, 0.5)
# Vectors at the ends of the range: perpendicular pairs of length 1e-21 and
# 1e77, and squared lengths that under- or overflow.
TINY_PAIR = [1e-21, 0, 0, 0, 1e-21, 0]
HUGE_PAIR = [1e77, 0, 0, 0, 1e77, 0]
EDGE_VECTORS = [0, 0, 0, 1e-160, 0, 0, 1e155, 1e155, 0, SUBNORMAL, 0, 0, *TINY_PAIR, *HUGE_PAIR,
                NAN, 1, 2, INF, 0, 0, -INF, INF, 1, 3, 4, 12]


def seeds_quaternion():
    return {
        "products": byte(0, 0) + Q_QUARTER_Z + Q_GENERAL + d(1, 2, 3),
        "products-specials": byte(0, 7) + d(NAN, INF, 0, -0.0) + d(*SPECIALS[4:]) + d(*SPECIALS[:3]),
        "products-huge-tiny": byte(0, 7) + quat(1e300, 1e300, 0, 0) + quat(1e-300, 0, 0, 5e-324)
        + d(1e77, 1e-21, 0),
        "map-quarter": byte(1, 0) + Q_QUARTER_Z + d(1, 0, 0),
        "map-half-turn": byte(1, 0) + quat(0, 1, 0, 0) + d(0, 1, 0),
        "map-near-half-turn": byte(1, 0) + quat(1e-9, 0.6, 0.8, 0) + d(1, 2, 3),
        "map-identity-huge": byte(1, 2) + quat(1, 0, 0, 0) + d(1e77, 0, 0),
        "map-general-tiny": byte(1, 2) + Q_GENERAL + d(0, 1e-21, 0),
        "map-zero": byte(1, 1) + quat(0, 0, 0, 0) + d(1, 2, 3),
        "map-specials": byte(1, 3) + quat(NAN, 0, 0, 1) + d(INF, 0, -0.0),
        "blend": byte(2, 0) + Q_QUARTER_Z + Q_GENERAL + byte(128),
        "blend-same": byte(2, 2) + Q_GENERAL + byte(100),
        "blend-opposite": byte(2, 4) + Q_QUARTER_Z + byte(64),
        "blend-close": byte(2, 6) + Q_GENERAL + byte(200),
        "blend-extrapolate": byte(2, 8) + Q_QUARTER_Z + Q_GENERAL + d(1.5),
        "blend-zero": byte(2, 1 | 16) + quat(0, 0, 0, 0) + quat(0, 0, 0, 0) + byte(128),
        "blend-specials": byte(2, 1 | 16) + quat(NAN, INF, 0, 1) + quat(-INF, 0, 0, 1e300) + byte(3),
    }


def seeds_projection():
    unused4 = d(0, 0, 0, 0)
    unused6 = d(0, 0, 0, 0, 0, 0)
    unused_project = d(*([0] * 39))
    prior = d(*COUNTING16)
    return {
        "perspective": byte(0, 0) + unused4 + byte(100) + d(1.5, 0.1, 999) + prior,
        "perspective-zero-to-one": byte(0, 16) + unused4 + byte(20) + d(1, 1, 0.001) + prior,
        "perspective-reversed": byte(0, 32) + unused4 + byte(250) + d(0.5, 1024, 1024) + prior,
        "perspective-infinite-far": byte(0, 1) + d(1, 1.5, 0.1, INF) + prior,
        "perspective-equal-planes": byte(0, 1 | 16) + d(1, 1.5, 1, 1) + prior,
        "perspective-specials": byte(0, 1 | 32) + d(NAN, 0, -0.0, SUBNORMAL) + d(*(SPECIALS * 2)),
        "frustum": byte(1, 0) + unused6 + d(-1, 2, -0.75, 1.5, 0.1, 100) + prior,
        "frustum-reversed": byte(1, 32) + unused6 + d(3, 1e-6, 0, 1, 1e-3, 1e-3) + prior,
        "frustum-degenerate": byte(1, 1) + d(1, 1, 2, 2, 0, 0) + prior,
        "frustum-specials": byte(1, 1 | 16) + d(*SPECIALS[:6]) + d(*(SPECIALS * 2)),
        "orthographic": byte(2, 0) + unused6 + d(-4, 8, -3, 6, -100, 99.9) + prior,
        "orthographic-degenerate": byte(2, 1) + d(1, 1, 0, 0, 5, 5) + prior,
        "look-at": byte(3, 0) + d(0, 0, 5, 0, 0, 0, 0, 1, 0) + prior,
        "look-at-eye-is-center": byte(3, 0) + d(1, 2, 3, 1, 2, 3, 0, 1, 0) + prior,
        "look-at-up-parallel": byte(3, 0) + d(0, 0, 5, 0, 0, 0, 0, 0, 1) + prior,
        "look-at-tiny": byte(3, 0) + d(0, 0, 0, *TINY_PAIR) + prior,
        "look-at-huge": byte(3, 1) + d(0, 0, 0, *HUGE_PAIR) + prior,
        "look-at-specials": byte(3, 1) + d(NAN, 0, 0, INF, 1, 0, 0, 0, 0) + prior,
        "project": byte(4, 0) + unused_project + unit3(0, 0.6, 0.8) + d(0.5, 1, 2, -10, 0.1)
        + byte(100) + d(1.5, 999, 0, 0, 800, 600) + byte(128, 64, 200),
        "project-zero-to-one": byte(4, 16) + unused_project + unit3(1, 0, 0) + d(2, 0, 0, 0, 1)
        + byte(20) + d(1, 0.001, -5, 7, 1, 1) + byte(0, 255, 1),
        "project-reversed": byte(4, 32) + unused_project + unit3(0, 0, 1) + d(3, 5, 5, 5, 1e-3)
        + byte(250) + d(0.5, 1024, 10, 20, 1920, 1080) + byte(255, 0, 255),
        "project-raw": byte(4, 1) + d(*ID4) + d(*ID4) + d(0, 0, 800, 600) + d(400, 300, 0.5),
        "project-raw-specials": byte(4, 1) + d(*COUNTING16) + d(*(SPECIALS * 2)) + d(0, 0, 0, 0)
        + d(NAN, INF, 1),
    }


def seeds_batch():
    vectors3 = [v for i in range(3) for v in [i + 0.5, -2 * i, 0.25]] * 8
    vectors4 = [v for i in range(3) for v in [i + 0.5, -2 * i, 0.25, 1]] * 8
    edge_count = len(EDGE_VECTORS) // 3
    return {
        "map4": byte(0, 0) + d(*COUNTING16) + byte(24, 0) + d(*vectors4[:96]),
        "map4-tail": byte(0, 0) + d(*ID4) + byte(13, 1) + d(*vectors4[:52]),
        "map4-specials": byte(0, 3) + d(*(SPECIALS * 2)) + byte(40, 1) + d(*(SPECIALS * 20)),
        "map3": byte(1, 0) + d(*COUNTING9) + byte(17, 0) + d(*vectors3[:51]),
        "map3-specials": byte(1, 3) + d(*SPECIALS, 1) + byte(edge_count, 1) + d(*EDGE_VECTORS),
        "points": byte(2, 0) + d(*range(1, 13)) + byte(9, 1) + d(*vectors3[:27]),
        "points-specials": byte(2, 2) + d(*SPECIALS, 1, 2, 3, 4) + byte(edge_count, 0)
        + d(*EDGE_VECTORS),
        "directions": byte(3, 0) + d(*range(1, 13)) + byte(8, 0) + d(*vectors3[:24]),
        "normalize": byte(4, 0) + byte(24, 0) + d(*vectors3[:72]),
        "normalize-edges": byte(4, 2) + byte(edge_count, 1) + d(*EDGE_VECTORS),
        "empty": byte(4, 0) + byte(0, 0),
    }


def seeds_geometry():
    ground = d(0, 5, 0, 0.3, -1, 0.2, 0, 0, 0, 0, 1, 0)
    camera = d(0.1) + byte(100, 4) + d(999) + d(0, 0, 5, 0, 0, -1, 0, 1, 0)
    return {
        "reflect": byte(0, 0) + d(1, -1, 0.5, 0, 1, 0),
        "reflect-zero": byte(0, 0) + d(0, 0, 0, 0, 0, 1),
        "reflect-huge": byte(0, 1) + d(1e77, 0, 0, 0, 1, 0),
        "reflect-specials": byte(0, 3) + d(NAN, INF, 0, 0, 0, 0),
        "refract": byte(1, 0) + d(0.6, -0.8, 0, 0, 1, 0) + byte(128, 3),
        "refract-total": byte(1, 0) + d(0.8, -0.6, 0, 0, 1, 0) + byte(128, 4),
        "refract-grazing": byte(1, 0) + d(1, 0, 0, 0, 1, 0) + byte(0, 3),
        "refract-eta-one": byte(1, 2) + d(0.6, 0, -0.8, 0, 0, 1) + byte(0, 0),
        "refract-specials": byte(1, 1) + d(NAN, 0, 0, 0, INF, 0, NAN),
        "ray": byte(2, 0) + ground + d(-7),
        "ray-parallel": byte(2, 2) + d(0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0) + d(-7),
        "ray-away": byte(2, 0) + d(0, 5, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0) + d(3),
        "ray-on-plane": byte(2, 0) + d(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0) + d(3),
        "ray-tiny-huge": byte(2, 1) + d(0, 0, 0, *TINY_PAIR, 0, 1e77, 0) + d(1),
        "ray-specials": byte(2, 1) + d(NAN, 0, 0, 0, -1, 0, 0, INF, 0, 0, 1, 0) + d(NEG_NAN),
        "frustum": byte(3, 0) + d(*COUNTING16) + camera + d(0, 0, 0, 1) + byte(127, 127, 127),
        "frustum-zero-to-one": byte(3, 16) + d(*ID4) + camera + d(0, 0, -3, 0) + byte(0, 255, 30),
        "frustum-reversed": byte(3, 32) + d(*ID4) + camera + d(2, 0, 0, 0) + byte(250, 5, 128),
        "frustum-raw": byte(3, 1) + d(*ID4) + d(0, 0, 0),
        "frustum-specials": byte(3, 1) + d(*(SPECIALS * 2)) + d(NAN, 0, 0),
    }


TARGETS = {
    "fuzz_vector3": seeds_vector3,
    "fuzz_map3": seeds_map3,
    "fuzz_affine3": seeds_affine3,
    "fuzz_inverse3": seeds_inverse3,
    "fuzz_rotation3": seeds_rotation3,
    "fuzz_vector4": seeds_vector4,
    "fuzz_map4": seeds_map4,
    "fuzz_rotation4": seeds_rotation4,
    "fuzz_text": seeds_text,
    "fuzz_quaternion": seeds_quaternion,
    "fuzz_projection": seeds_projection,
    "fuzz_batch": seeds_batch,
    "fuzz_geometry": seeds_geometry,
}


def main():
    for target, make in TARGETS.items():
        directory = os.path.join(CORPUS, target)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        for name, data in make().items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
