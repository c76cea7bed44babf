/*
 * Construction passes the class name to the base, nothing further.
 */
#include "NGCMDisplacement.h"

NGCMDisplacement::NGCMDisplacement()
{
    SetClassName("NGCMDisplacement");
}

NGCMDisplacement::~NGCMDisplacement() = default;
