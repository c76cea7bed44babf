// The module of the set commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMSET_H
#define NGCMSET_H

#include "NGCommandModule.h"

class NGCMSet : public NGCommandModule
{
  public:
    NGCMSet();
    ~NGCMSet() override;
};

#endif
