#include "NGCMParticleTrace.h"

NGCMParticleTrace::NGCMParticleTrace()
{
    SetClassName("NGCMParticleTrace");
    // Its commands act on the objects of kind 4096 (particle traces).
    m_iObjectClassType = 4096;
}

NGCMParticleTrace::~NGCMParticleTrace() = default;
