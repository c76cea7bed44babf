/*
 * Sets up the iso-surface command module by giving its base class a name.
 */
#include "NGCMIsosurface.h"

NGCMIsosurface::NGCMIsosurface()
{
    SetClassName("NGCMIsosurface");
}

NGCMIsosurface::~NGCMIsosurface() = default;
