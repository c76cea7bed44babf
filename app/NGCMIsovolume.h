// The module of the iso-volume commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMISOVOLUME_H
#define NGCMISOVOLUME_H

#include "NGCommandModule.h"

class NGCMIsovolume : public NGCommandModule
{
  public:
    NGCMIsovolume();
    ~NGCMIsovolume() override;
};

#endif
