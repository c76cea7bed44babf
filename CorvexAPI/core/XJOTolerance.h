// Scalar tolerances and number functions. Every float comparison of the
// engine goes through these, so that "equal" means the same everywhere.
#ifndef XJOTOLERANCE_H
#define XJOTOLERANCE_H

bool XJFloatEqual(float a, float b);
bool XJFloatRelativeEqual(float a, float b);
bool XJIsZero(float v);
bool XJFloatLess(float a, float b);
bool XJFloatGreater(float a, float b);
bool XJFloatLessOrEqual(float a, float b);
bool XJFloatGreaterOrEqual(float a, float b);

bool XJDoubleEqual(double a, double b);
bool XJDoubleIsZero(double v);

float XJSafeDivide(float a, float b);
double XJSafeDivide(double a, double b);
int XJSafeDivideToInt(float a, float b);

int XJSignedSquare(int v, bool keepSign);
float XJSignedSquare(bool keepSign, float v);

// The smallest power of two not below n (1 for 0 and 1); 0 above 2^30.
int XJNextPowerOfTwo(unsigned n);
int XJPowerOfTwo(unsigned n);
double XJLog2(double x);
bool XJIsPowerOfTwo(unsigned n);

int XJSign(float v);
float XJRound(float v);
double XJRoundToDecimals(int n, double v);
float XJRoundToDecimals(int n, float v);
double XJRoundToSignificantDigits(int n, double v);

float XJLinearMap(float v, float a0, float a1, float b0, float b1);
bool XJIsInRange(float v, float min, float max);
bool XJIsInRange(double v, double min, double max);

// The smallest of 1, 2, 5 or 10 times a power of ten not below the value;
// 0 for zero, a negative value or NaN (XJONiceStep.cpp).
float XJNiceStep(float value);
// a / b toward zero; INT_MAX when |b| is below 1e-30 or the quotient does
// not fit.
int XJIntQuotient(float a, float b);

#endif
