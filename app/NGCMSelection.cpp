/*
 * Sets the class name alone; unlike the set module, it assigns no object kind.
 */
#include "NGCMSelection.h"

NGCMSelection::NGCMSelection()
{
    SetClassName("NGCMSelection");
}

NGCMSelection::~NGCMSelection() = default;
