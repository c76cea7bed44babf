// The module of the result commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMRESULT_H
#define NGCMRESULT_H

#include "NGCommandModule.h"

class NGCMResult : public NGCommandModule
{
  public:
    NGCMResult();
    ~NGCMResult() override;
};

#endif
