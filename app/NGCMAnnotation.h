// The module of the annotation commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMANNOTATION_H
#define NGCMANNOTATION_H

#include "NGCommandModule.h"

class NGCMAnnotation : public NGCommandModule
{
  public:
    NGCMAnnotation();
    ~NGCMAnnotation() override;
};

#endif
