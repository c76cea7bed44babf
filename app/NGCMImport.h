// The module of the import commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMIMPORT_H
#define NGCMIMPORT_H

#include "NGCommandModule.h"

class NGCMImport : public NGCommandModule
{
  public:
    NGCMImport();
    ~NGCMImport() override;
};

#endif
