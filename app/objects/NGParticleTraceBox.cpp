#include "NGParticleTraceBox.h"

#include "XJOTolerance.h"

bool NGParticleTraceBoxParams::IsEqual(const NGParticleTraceBoxParams& o) const
{
    return XJFloatEqual(sizeX, o.sizeX) && XJFloatEqual(sizeY, o.sizeY) &&
           XJFloatEqual(sizeZ, o.sizeZ) && countX == o.countX && countY == o.countY &&
           countZ == o.countZ && axisX.IsEqual(o.axisX) && axisY.IsEqual(o.axisY) &&
           axisZ.IsEqual(o.axisZ) && center.IsEqual(o.center) && realTime == o.realTime &&
           particlesOnEdge == o.particlesOnEdge;
}

bool NGParticleTraceBoxParams::operator==(const NGParticleTraceBoxParams& other) const
{
    return IsEqual(other);
}

bool NGParticleTraceBoxParams::operator!=(const NGParticleTraceBoxParams& other) const
{
    return !IsEqual(other);
}
