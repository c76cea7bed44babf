// The module of the part commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMPART_H
#define NGCMPART_H

#include "NGCommandModule.h"

class NGCMPart : public NGCommandModule
{
  public:
    NGCMPart();
    ~NGCMPart() override;
};

#endif
