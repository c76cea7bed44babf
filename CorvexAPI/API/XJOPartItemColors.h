// Stand-in for the item colours of a display part until they are built: a
// part only holds them by reference count. Replace this file with the real
// class.
#ifndef XJOPARTITEMCOLORS_H
#define XJOPARTITEMCOLORS_H

#include "XJOObject.h"

class XJPartItemColors : public XJRefCountClass
{
public:
    XJPartItemColors() : XJRefCountClass("XJPartItemColors") {}
};

#endif
