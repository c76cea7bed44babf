#include "NGCMParticleTrace.h"

NGCMParticleTrace::NGCMParticleTrace()
{
    SetClassName("NGCMParticleTrace");
}

NGCMParticleTrace::~NGCMParticleTrace() = default;
