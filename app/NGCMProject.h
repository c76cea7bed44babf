// The module of the project commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMPROJECT_H
#define NGCMPROJECT_H

#include "NGCommandModule.h"

class NGCMProject : public NGCommandModule
{
  public:
    NGCMProject();
    ~NGCMProject() override;
};

#endif
