// The particle seed box of a particle trace, as its properties object
// keeps it and the view it is shown in takes it (NGView::SetParticleTraceBox).
#ifndef NGPARTICLETRACEBOX_H
#define NGPARTICLETRACEBOX_H

#include "XJOGeometryMath.h"

// The particle seed box: a box given by centre, three axes and edge
// lengths, with a grid of particles in it.
struct NGParticleTraceBoxParams
{
    float sizeX = 1.0f, sizeY = 1.0f, sizeZ = 1.0f;
    int countX = 1, countY = 1, countZ = 1;
    XJVector axisX{1.0f, 0.0f, 0.0f};
    XJVector axisY{0.0f, 1.0f, 0.0f};
    XJVector axisZ{0.0f, 0.0f, 1.0f};
    XJVector center{0.0f, 0.0f, 0.0f};
    bool realTime = false;
    bool particlesOnEdge = true;

    bool IsEqual(const NGParticleTraceBoxParams& other) const;
    bool operator==(const NGParticleTraceBoxParams& other) const;
    bool operator!=(const NGParticleTraceBoxParams& other) const;
};

#endif
