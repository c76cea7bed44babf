// The module of the cut-plane commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMCUTPLANE_H
#define NGCMCUTPLANE_H

#include "NGCommandModule.h"

class NGCMCutplane : public NGCommandModule
{
  public:
    NGCMCutplane();
    ~NGCMCutplane() override;
};

#endif
