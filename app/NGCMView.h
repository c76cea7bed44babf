// The module of the view commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMVIEW_H
#define NGCMVIEW_H

#include "NGCommandModule.h"

class NGCMView : public NGCommandModule
{
  public:
    NGCMView();
    ~NGCMView() override;
};

#endif
