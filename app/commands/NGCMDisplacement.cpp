/*
 * Sets up a module with just its name and kind.
 */
#include "NGCMDisplacement.h"

NGCMDisplacement::NGCMDisplacement()
{
    SetClassName("NGCMDisplacement");
    // Displacements: the object kind 4.
    m_iObjectClassType = 4;
}

NGCMDisplacement::~NGCMDisplacement() = default;
