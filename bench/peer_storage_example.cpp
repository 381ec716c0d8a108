#include <linear_homogeneous.h>
#include <linearr3.h>
#include <linearr4.h>

#include <Eigen/Dense>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdio>

int main()
{
    AffineMapR3 a;
    a.SetRotate(VectorR3(0.0, 0.6, 0.8), 0.5);
    a.SetTranslation(VectorR3(1.0, 2.0, 3.0));
    const RotationMapR3 r = RotationAxisAngle(0.5, VectorR3(0.0, 0.6, 0.8));
    const LinearMapR4 m = ToLinearMapR4(a);

    // All three store matrices by columns: GLM and Eigen read the library's
    // nine or sixteen doubles in place, with no copy and no transpose.
    const Eigen::Map<const Eigen::Matrix3d> eigenR(&r.m11);
    const Eigen::Map<const Eigen::Matrix4d> eigenM(&m.m11);
    const glm::dmat3 glmR = glm::make_mat3(&r.m11);
    const glm::dmat4 glmM = glm::make_mat4(&m.m11);

    // A vector is its components in order, too.
    const VectorR3 v(1.0, -2.0, 0.5);
    const VectorR3 rv = r * v;
    const Eigen::Vector3d eigenRv = eigenR * Eigen::Map<const Eigen::Vector3d>(&v.x);
    const glm::dvec3 glmRv = glmR * glm::make_vec3(&v.x);
    const VectorR3 p = a * v;
    const Eigen::Vector4d eigenP = eigenM * Eigen::Vector4d(v.x, v.y, v.z, 1.0);
    const glm::dvec4 glmP = glmM * glm::dvec4(v.x, v.y, v.z, 1.0);

    // And back: a peer's result written into the library's storage.
    LinearMapR4 fromEigen;
    Eigen::Map<Eigen::Matrix4d>(&fromEigen.m11) = eigenM * eigenM;
    const LinearMapR4 square = m * m;

    const double errors[] = {
        (eigenRv - Eigen::Vector3d(rv.x, rv.y, rv.z)).norm(),
        glm::length(glmRv - glm::dvec3(rv.x, rv.y, rv.z)),
        (eigenP - Eigen::Vector4d(p.x, p.y, p.z, 1.0)).norm(),
        glm::length(glmP - glm::dvec4(p.x, p.y, p.z, 1.0)),
        (Eigen::Map<const Eigen::Matrix4d>(&fromEigen.m11) -
         Eigen::Map<const Eigen::Matrix4d>(&square.m11))
            .norm(),
    };
    for (double e : errors) {
        if (!(e < 1e-12)) {
            std::printf("a peer reads the storage differently: %g\n", e);
            return 1;
        }
    }
    std::printf("GLM and Eigen read the library's storage as it means it\n");
    return 0;
}
