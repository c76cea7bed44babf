// The module of the curve commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMCURVE_H
#define NGCMCURVE_H

#include "NGCommandModule.h"

class NGCMCurve : public NGCommandModule
{
  public:
    NGCMCurve();
    ~NGCMCurve() override;
};

#endif
