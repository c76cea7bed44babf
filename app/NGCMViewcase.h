// The module of the view-case commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMVIEWCASE_H
#define NGCMVIEWCASE_H

#include "NGCommandModule.h"

class NGCMViewcase : public NGCommandModule
{
  public:
    NGCMViewcase();
    ~NGCMViewcase() override;
};

#endif
