// The module of the displacement settings. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMDISPLACEMENT_H
#define NGCMDISPLACEMENT_H

#include "NGCommandModule.h"

class NGCMDisplacement : public NGCommandModule
{
  public:
    NGCMDisplacement();
    ~NGCMDisplacement() override;
};

#endif
