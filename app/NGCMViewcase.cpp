#include "NGCMViewcase.h"

NGCMViewcase::NGCMViewcase()
{
    SetClassName("NGCMViewcase");
    // Its commands act on the objects of kind 512 (view cases).
    m_iObjectClassType = 512;
}

NGCMViewcase::~NGCMViewcase() = default;
