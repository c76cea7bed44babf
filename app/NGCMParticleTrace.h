// The module of the particle-trace commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMPARTICLETRACE_H
#define NGCMPARTICLETRACE_H

#include "NGCommandModule.h"

class NGCMParticleTrace : public NGCommandModule
{
  public:
    NGCMParticleTrace();
    ~NGCMParticleTrace() override;
};

#endif
