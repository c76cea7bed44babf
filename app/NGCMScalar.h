// The module of the scalar commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMSCALAR_H
#define NGCMSCALAR_H

#include "NGCommandModule.h"

class NGCMScalar : public NGCommandModule
{
  public:
    NGCMScalar();
    ~NGCMScalar() override;
};

#endif
