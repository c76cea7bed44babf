#include "NGCMSet.h"

NGCMSet::NGCMSet()
{
    SetClassName("NGCMSet");
}

NGCMSet::~NGCMSet() = default;
