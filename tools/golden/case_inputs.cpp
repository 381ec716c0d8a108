/*
 * Turns a named stream of numbers into the operands of test cases. One Inputs object lives through
 * all the cases of a forCases call, so what a case receives depends on how many draws the earlier
 * ones made. The composite builders take a pointer to the drawing member function, which lets one
 * builder serve every kind of value.
 */
#include "case_inputs.h"

void forCases(const char* seedName, int count, const std::function<void(Inputs&, int)>& fn)
{
    Inputs in(seedName);
    for (int i = 0; i < count; ++i) {
        fn(in, i);
    }
}

VectorR3 vectorR3Of(Inputs& in, double (Inputs::*draw)())
{
    const double x = (in.*draw)();
    const double y = (in.*draw)();
    const double z = (in.*draw)();
    return VectorR3(x, y, z);
}

VectorR4 vectorR4Of(Inputs& in, double (Inputs::*draw)())
{
    const double x = (in.*draw)();
    const double y = (in.*draw)();
    const double z = (in.*draw)();
    const double w = (in.*draw)();
    return VectorR4(x, y, z, w);
}

Quaternion quaternionOf(Inputs& in, double (Inputs::*draw)())
{
    const double w = (in.*draw)();
    const double x = (in.*draw)();
    const double y = (in.*draw)();
    const double z = (in.*draw)();
    return Quaternion(w, x, y, z);
}

VectorR3 launder(const VectorR3& v)
{
    return VectorR3(opaque(v.x), opaque(v.y), opaque(v.z));
}

VectorR4 launder(const VectorR4& v)
{
    return VectorR4(opaque(v.x), opaque(v.y), opaque(v.z), opaque(v.w));
}

// All nine ordinary values are drawn before the switch, so cases that overwrite some of them still
// consume as much of the stream as the default.
LookAt lookAtOf(Inputs& in, int i)
{
    LookAt v;
    v.eye = vectorR3Of(in, &Inputs::ordinary);
    v.center = vectorR3Of(in, &Inputs::ordinary);
    v.up = vectorR3Of(in, &Inputs::ordinary);
    switch (i % 10) {
    case 1:
        v.center = v.eye;
        break;
    case 3:
        v.up = VectorR3();
        break;
    case 5:
        v.up = v.center;
        v.up -= v.eye;
        break;
    case 7:
        v.up = VectorR3(0.0, 1.0, 0.0);
        break;
    case 9:
        // Takes three further draws, which shifts the operands of all later cases.
        v.center = vectorR3Of(in, &Inputs::any);
        break;
    default:
        break;
    }
    return v;
}

std::string quoted(const std::string& text)
{
    // The leading space separates this field from whatever it is appended to.
    std::string s = " \"";
    for (char c : text) {
        if (c == '\n') {
            s += "\\n";
        } else {
            s += c;
        }
    }
    return s + "\"";
}
