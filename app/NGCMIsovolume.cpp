/*
 * Sets up the iso-volume command module by giving its base class a name.
 */
#include "NGCMIsovolume.h"

NGCMIsovolume::NGCMIsovolume()
{
    SetClassName("NGCMIsovolume");
}

NGCMIsovolume::~NGCMIsovolume() = default;
