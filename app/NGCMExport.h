// The module of the export and report-builder commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMEXPORT_H
#define NGCMEXPORT_H

#include "NGCommandModule.h"

class NGCMExport : public NGCommandModule
{
  public:
    NGCMExport();
    ~NGCMExport() override;
};

#endif
