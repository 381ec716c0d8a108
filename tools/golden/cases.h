#pragma once

#include "record.h"

// Each adds the lines of one part of the library to the record.
void addScalarCases(Record& out);
void addR3Cases(Record& out);
void addR4Cases(Record& out);
// The inline operations in loops over arrays, element by element.
void addLoopCases(Record& out);
void addQuaternionCases(Record& out);
// Expressions composed of the inline operators, in loops over arrays.
void addComposedCases(Record& out);
// Vectors whose squared lengths leave the range of normal doubles.
void addExtremeLengthCases(Record& out);
// The transform builders, compositions in place and mixed products of maps.
void addTransformCases(Record& out);
// Rays, planes and frustums; then the projection builders, Project and Unproject.
void addGeometryCases(Record& out);
void addCameraCases(Record& out);
// pi, degrees and radians, and the component-wise and homogeneous vector helpers.
void addVectorHelperCases(Record& out);
// The inverse, dot product and Euler angles of quaternions.
void addQuaternionHelperCases(Record& out);

// The values the library's documentation gives to the last digit, as lines.
void addDocumentedCases(Record& out);
// Compares those values with the documented ones; prints every mismatch and
// returns their number.
int checkDocumentedValues();
