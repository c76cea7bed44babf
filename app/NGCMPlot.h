// The module of the plot commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMPLOT_H
#define NGCMPLOT_H

#include "NGCommandModule.h"

class NGCMPlot : public NGCommandModule
{
  public:
    NGCMPlot();
    ~NGCMPlot() override;
};

#endif
