// The module of the selection commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMSELECTION_H
#define NGCMSELECTION_H

#include "NGCommandModule.h"

class NGCMSelection : public NGCommandModule
{
  public:
    NGCMSelection();
    ~NGCMSelection() override;
};

#endif
