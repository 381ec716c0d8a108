// A small 3D scene written with the library's operations only, as a program
// that draws one would compute it: an orbiting camera, a three-level scene
// graph with its normal matrices, an orientation interpolated between two
// keys, the corners of a box through the model-view-projection map and the
// perspective divide, the mouse unprojected through the inverse of that map,
// the ray from it hitting the ground plane and reflected off the box.
//
// It prints every value as its 64-bit pattern, one line per result. Built
// with any compiler and flags, it must print the same lines: its expressions
// are made of the library's operators, whose products no compiler may fuse
// into the sums that receive them.

#include <linear_homogeneous.h>
#include <linearr3.h>
#include <linearr4.h>
#include <quaternion.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const int kFrames = 24;

// Read at run time, so that no compiler folds the scene into constants.
double runtime(double v)
{
    volatile double held = v;
    return held;
}

VectorR3 runtimeVector(double x, double y, double z)
{
    const double a = runtime(x);
    const double b = runtime(y);
    const double c = runtime(z);
    return VectorR3(a, b, c);
}

void printBits(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::printf(" %016llx", static_cast<unsigned long long>(bits));
}

void print(const char* name, int frame, const VectorR3& v)
{
    std::printf("%s %d:", name, frame);
    printBits(v.x);
    printBits(v.y);
    printBits(v.z);
    std::printf("\n");
}

void print(const char* name, int frame, const VectorR4& v)
{
    std::printf("%s %d:", name, frame);
    printBits(v.x);
    printBits(v.y);
    printBits(v.z);
    printBits(v.w);
    std::printf("\n");
}

void print(const char* name, int frame, const Quaternion& q)
{
    std::printf("%s %d:", name, frame);
    printBits(q.w);
    printBits(q.x);
    printBits(q.y);
    printBits(q.z);
    std::printf("\n");
}

void print(const char* name, int frame, const Matrix3x3& m)
{
    std::printf("%s %d:", name, frame);
    for (const double* e = &m.m11; e != &m.m11 + 9; ++e) {
        printBits(*e);
    }
    std::printf("\n");
}

const VectorR3 kAxisX(1.0, 0.0, 0.0);
const VectorR3 kAxisY(0.0, 1.0, 0.0);
const VectorR3 kAxisZ(0.0, 0.0, 1.0);

// The eye on a sphere about the target: pitched up by elevation, turned about
// the vertical by azimuth.
VectorR3 orbitEye(const VectorR3& target, double radius, double azimuth, double elevation)
{
    const RotationMapR3 yaw = RotationAxisAngle(azimuth, kAxisY);
    const RotationMapR3 pitch = RotationAxisAngle(-elevation, kAxisX);
    return target + (yaw * pitch) * VectorR3(0.0, 0.0, radius);
}

AffineMapR3 rotationAndTranslation(const VectorR3& axis, double angle, const VectorR3& offset)
{
    AffineMapR3 m;
    m.SetRotate(axis, angle);
    m.SetTranslation(offset);
    return m;
}

// The point under the mouse at the given depth (-1 near, 1 far), through the
// inverse of the projection-view map and the divide by w.
VectorR3 unproject(const LinearMapR4& inverse, double x, double y, double depth)
{
    const VectorR4 h = inverse * VectorR4(x, y, depth, 1.0);
    return VectorR3(h.x, h.y, h.z) / h.w;
}

struct Scene {
    VectorR3 target;
    Quaternion keyA, keyB;
    LinearMapR4 projection;
    AffineMapR3 viewport;
    AffineMapR3 handScale;
};

Scene makeScene()
{
    Scene s;
    s.target = runtimeVector(0.5, 1.0, -0.25);
    VectorR3 axisA = runtimeVector(1.0, 2.0, 2.0);
    axisA.Normalize();
    VectorR3 axisB = runtimeVector(-3.0, 0.5, 1.5);
    axisB.Normalize();
    s.keyA.SetRotate(axisA, runtime(0.4));
    s.keyB.SetRotate(axisB, runtime(2.1));
    s.projection.SetPerspective(runtime(0.9), runtime(800.0) / runtime(600.0), runtime(0.1),
                                runtime(100.0));
    // Normalised device coordinates to pixels of an 800 by 600 window, depth to
    // 0..1.
    s.viewport = AffineMapR3(runtime(400.0), 0.0, 0.0, 0.0, runtime(300.0), 0.0, 0.0, 0.0,
                             runtime(0.5), runtime(400.0), runtime(300.0), runtime(0.5));
    s.handScale = AffineMapR3(runtime(1.0), 0.0, 0.0, 0.0, runtime(2.0), 0.0, 0.0, 0.0,
                              runtime(0.5), 0.0, 0.0, 0.0);
    return s;
}

void drawFrame(const Scene& s, int frame)
{
    const double t = runtime(frame) / runtime(kFrames - 1);

    // The camera, moved along its orbit and drifting by a velocity.
    VectorR3 eye = orbitEye(s.target, runtime(6.0), runtime(0.25) + (t + t), runtime(0.35) + t);
    eye += t * runtimeVector(0.05, -0.02, 0.01);
    print("eye", frame, eye);
    LinearMapR4 view;
    view.SetLookAt(eye, s.target, kAxisY);
    const LinearMapR4 projectionView = s.projection * view;

    // Root, arm and hand, each placed in its parent.
    const AffineMapR3 root =
        rotationAndTranslation(kAxisY, runtime(0.7) * t, VectorR3(0.0, 0.5, 0.0));
    const AffineMapR3 arm =
        rotationAndTranslation(kAxisZ, runtime(0.3) - t, VectorR3(2.0, 0.0, 0.0));
    const AffineMapR3 hand =
        rotationAndTranslation(kAxisX, runtime(1.1) * t, VectorR3(0.0, 1.0, 0.0)) * s.handScale;
    const AffineMapR3 worldArm = root * arm;
    const AffineMapR3 worldHand = worldArm * hand;
    const LinearMapR3 handNormals = worldHand.NormalMatrix();
    print("hand normal matrix", frame, handNormals);
    VectorR3 faceNormal = handNormals * runtimeVector(0.0, 0.0, 1.0);
    faceNormal.Normalize();
    print("hand face normal", frame, faceNormal);
    const VectorR3 handCentre = worldHand * VectorR3();
    print("hand centre", frame, handCentre);

    // The orientation between the two keys turns the box on the hand.
    const Quaternion q = Slerp(s.keyA, s.keyB, t);
    print("orientation", frame, q);
    const RotationMapR3 turn = q.ToRotationMap();
    print("box axis", frame, q * kAxisZ);
    const AffineMapR3 box(turn.m11, turn.m21, turn.m31, turn.m12, turn.m22, turn.m32, turn.m13,
                          turn.m23, turn.m33, 0.0, 0.0, 0.0);
    const LinearMapR4 model = ToLinearMapR4(worldHand * box);
    const LinearMapR4 modelViewProjection = projectionView * model;
    VectorR4 firstClip, lastClip;
    for (int corner = 0; corner < 8; ++corner) {
        const VectorR3 p((corner & 1) ? 0.5 : -0.5, (corner & 2) ? 0.5 : -0.5,
                         (corner & 4) ? 0.5 : -0.5);
        const VectorR4 clip = modelViewProjection * VectorR4(p.x, p.y, p.z, 1.0);
        const VectorR3 ndc = VectorR3(clip.x, clip.y, clip.z) / clip.w;
        print("corner on screen", 8 * frame + corner, s.viewport * ndc);
        if (corner == 0) {
            firstClip = clip;
        }
        lastClip = clip;
    }
    // A vertex attribute interpolated along an edge in clip space.
    print("interpolated clip", frame, (1.0 - t) * firstClip + t * lastClip);

    // The mouse moves across the window; its ray hits the ground plane y = 0.
    const double mouseX = runtime(100 + 25 * frame) + 0.5;
    const double mouseY = runtime(420 - 7 * frame) + 0.5;
    const double x = mouseX / 400.0 - 1.0;
    const double y = 1.0 - mouseY / 300.0;
    const LinearMapR4 inverse = projectionView.Inverse();
    const VectorR3 pNear = unproject(inverse, x, y, -1.0);
    const VectorR3 pFar = unproject(inverse, x, y, 1.0);
    print("near point", frame, pNear);
    print("far point", frame, pFar);
    VectorR3 dir = pFar - pNear;
    dir.Normalize();
    print("ray direction", frame, dir);
    const double dist = -pNear.y / dir.y;
    print("ground hit", frame, pNear + dist * dir);
    // The ray reflected off the hand's face, and a point along it.
    const VectorR3 reflected = dir - (2.0 * Dot(dir, faceNormal)) * faceNormal;
    print("reflected", frame, reflected);
    print("along reflection", frame,
          handCentre + 0.25 * reflected - Cross(reflected, faceNormal) / 3.0);
}

} // namespace

int main()
{
    const Scene s = makeScene();
    for (int frame = 0; frame < kFrames; ++frame) {
        drawFrame(s, frame);
    }
    return 0;
}
