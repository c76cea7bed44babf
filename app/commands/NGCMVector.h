// The module of the vector commands: node averaging of vector results for
// every part of the active view case.
#ifndef NGCMVECTOR_H
#define NGCMVECTOR_H

#include "NGCommandModule.h"
#include "XJOParamParser.h"

class NGCMVector : public NGCommandModule
{
  public:
    NGCMVector();
    ~NGCMVector() override;

    // The third state ("*") takes the opposite of the first part's flag.
    unsigned int Nodeaverage(XJTristate on);
};

#endif
