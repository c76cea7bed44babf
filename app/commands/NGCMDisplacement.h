// The module of the displacement group. No table command goes to it: the
// displacement result is chosen by the result module, and displacement
// objects take their commands through their object class.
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
