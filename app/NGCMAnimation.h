// The module of the animation commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMANIMATION_H
#define NGCMANIMATION_H

#include "NGCommandModule.h"

class NGCMAnimation : public NGCommandModule
{
  public:
    NGCMAnimation();
    ~NGCMAnimation() override;
};

#endif
