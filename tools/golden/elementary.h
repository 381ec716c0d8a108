#pragma once

// The elementary functions of the library under test: the C library's in the
// tool for the default library, the library's own in the tool for the
// portable one (elementary.cpp is compiled for each). The tool's C.* lines
// and the angles it turns into sines and cosines go through these, so that
// each golden file records the functions its library calls.

namespace elementary {

double sin(double x);
double cos(double x);
double tan(double x);
double atan2(double y, double x);
double exp(double x);
double log(double x);

} // namespace elementary
