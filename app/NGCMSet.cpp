#include "NGCMSet.h"

NGCMSet::NGCMSet()
{
    SetClassName("NGCMSet");
    // Its commands act on the objects of kind 16 (sets).
    m_iObjectClassType = 16;
}

NGCMSet::~NGCMSet() = default;
