/*
 * Sets only the class name; everything else is the base's.
 */
#include "NGCMCurve.h"

NGCMCurve::NGCMCurve()
{
    SetClassName("NGCMCurve");
}

NGCMCurve::~NGCMCurve() = default;
