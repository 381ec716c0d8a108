// A program that keeps the library in its namespace: with Eigen's names
// brought in whole, and globals of its own that the library also has in
// varnolo (Square, Max, RootTwo), everything still means what the program
// says.

#define VARNOLO_NO_GLOBAL_NAMES
#include <linear_batch.h>
#include <linear_exact.h>
#include <linear_geometry.h>
#include <linear_homogeneous.h>
#include <linear_projection.h>
#include <linearr3.h>
#include <linearr4.h>
#include <math_constants.h>
#include <portable_math.h>
#include <quaternion.h>

#include <Eigen/Geometry>

#include <cmath>
#include <cstdio>
#include <type_traits>

using namespace Eigen;

int Square(int x)
{
    return x * x;
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

const float RootTwo = 1.41421356f;

static_assert(std::is_same<Quaternion<double>, Eigen::Quaternion<double>>::value,
              "Quaternion is Eigen's");
static_assert(std::is_same<decltype(RootTwo), const float>::value, "RootTwo is the program's");
static_assert(std::is_same<decltype(&varnolo::portable_math::sin), double (*)(double)>::value,
              "portable_math in the namespace");

int main()
{
    int failures = 0;
    const auto check = [&failures](bool holds, const char* what) {
        if (!holds) {
            std::printf("FAIL: %s\n", what);
            ++failures;
        }
    };

    check(Square(7) == 49 && Max(2, 5) == 5, "the program's own Square and Max");
    check(varnolo::Square(3.0) == 9.0 && varnolo::Max(1.0, 2.0) == 2.0, "the library's");
    check(std::fabs(varnolo::RootTwo - static_cast<double>(RootTwo)) < 1e-7, "both RootTwo");

    // The same quarter turn about z by each library's quaternion.
    const Quaternion<double> eigenTurn(AngleAxisd(0.5 * 3.141592653589793, Vector3d::UnitZ()));
    varnolo::Quaternion turn;
    turn.SetRotate(varnolo::VectorR3(0.0, 0.0, 1.0), 0.5 * 3.141592653589793);
    const Vector3d eigenTurned = eigenTurn * Vector3d(1.0, 2.0, 3.0);
    const varnolo::VectorR3 turned = turn * varnolo::VectorR3(1.0, 2.0, 3.0);
    check(std::fabs(turned.x - eigenTurned.x()) < 1e-15 &&
              std::fabs(turned.y - eigenTurned.y()) < 1e-15 &&
              std::fabs(turned.z - eigenTurned.z()) < 1e-15,
          "varnolo::Quaternion and Eigen's Quaternion turn alike");

    // Unqualified calls on the library's values are found through their type
    // (Dot), unless the name is also one of Eigen's classes (Cross).
    const varnolo::VectorR3 x(1.0, 0.0, 0.0);
    const varnolo::VectorR3 y(0.0, 1.0, 0.0);
    check(varnolo::Cross(x, y) == varnolo::VectorR3(0.0, 0.0, 1.0) && Dot(x, y) == 0.0,
          "Cross and Dot on varnolo vectors");
    check(varnolo::linear_exact::product(3.0, 0.5) == 1.5, "varnolo::linear_exact::product");
    const varnolo::LinearMapR4 h =
        varnolo::ToLinearMapR4(varnolo::AffineMapR3(1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4));
    check(h * varnolo::VectorR4(0.0, 0.0, 0.0, 1.0) == varnolo::VectorR4(2.0, 3.0, 4.0, 1.0),
          "the homogeneous map");
    varnolo::VectorR3 normalized[1] = {varnolo::VectorR3(0.0, 0.0, 2.0)};
    varnolo::NormalizeArray(normalized, normalized, 1);
    check(normalized[0] == varnolo::VectorR3(0.0, 0.0, 1.0), "varnolo::NormalizeArray");

    if (failures == 0) {
        std::printf("namespace only: every check held\n");
    }
    return failures == 0 ? 0 : 1;
}
