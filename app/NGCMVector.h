// The module of the vector commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMVECTOR_H
#define NGCMVECTOR_H

#include "NGCommandModule.h"

class NGCMVector : public NGCommandModule
{
  public:
    NGCMVector();
    ~NGCMVector() override;
};

#endif
