// The module of the iso-surface commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMISOSURFACE_H
#define NGCMISOSURFACE_H

#include "NGCommandModule.h"

class NGCMIsosurface : public NGCommandModule
{
  public:
    NGCMIsosurface();
    ~NGCMIsosurface() override;
};

#endif
