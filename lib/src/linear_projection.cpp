#include "linear_projection.h"

#define VARNOLO_SPLIT_PRODUCT
#include "portable_dd.h"

#include <cmath>

namespace varnolo {

namespace {

namespace dd = portable_math::split_product::dd;
using dd::DD;

// Row i of A times v, in double-double: the four exact products summed.
DD rowTimes(const double* a, const double* v)
{
    DD sum = dd::twoProd(a[0], v[0]);
    for (int j = 1; j < 4; ++j) {
        sum = dd::add(sum, dd::twoProd(a[4 * j], v[j]));
    }
    return sum;
}

// Row i of A times the double-double vector v.
DD rowTimes(const double* a, const DD* v)
{
    DD sum = dd::mul(v[0], a[0]);
    for (int j = 1; j < 4; ++j) {
        sum = dd::add(sum, dd::mul(v[j], a[4 * j]));
    }
    return sum;
}

// n - proj·(model·x), each component rounded once from double-double, so
// that it holds the error of x even where the clip coordinates cancel.
VectorR4 residual(const VectorR4& n, const LinearMapR4& model, const LinearMapR4& proj,
                  const VectorR4& x)
{
    const double xs[4] = {x.x, x.y, x.z, x.w};
    DD y[4];
    for (int i = 0; i < 4; ++i) {
        y[i] = rowTimes(&model.m11 + i, xs);
    }
    const double ns[4] = {n.x, n.y, n.z, n.w};
    double r[4];
    for (int i = 0; i < 4; ++i) {
        const DD z = rowTimes(&proj.m11 + i, y);
        const DD d = dd::add(DD{-z.hi, -z.lo}, ns[i]);
        r[i] = d.hi + d.lo;
    }
    return VectorR4(r[0], r[1], r[2], r[3]);
}

bool isFinite(const VectorR4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

} // namespace

VectorR3 Unproject(const VectorR3& win, const LinearMapR4& model, const LinearMapR4& proj,
                   const VectorR4& viewport, ClipDepth depth)
{
    const LinearMapR4 inverse = (proj * model).Inverse();
    const double nx = ((win.x - viewport.x) / viewport.z) * 2.0 - 1.0;
    const double ny = ((win.y - viewport.y) / viewport.w) * 2.0 - 1.0;
    const double nz = depth == ClipDepth::MinusOneToOne ? win.z * 2.0 - 1.0 : win.z;
    const VectorR4 n(nx, ny, nz, 1.0);
    VectorR4 o = inverse * n;
    const VectorR4 correction = inverse * residual(n, model, proj, o);
    if (isFinite(correction)) {
        o += correction;
    }
    return VectorR3(o.x / o.w, o.y / o.w, o.z / o.w);
}

} // namespace varnolo
