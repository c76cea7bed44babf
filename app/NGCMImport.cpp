/*
 * Sets up the import command module by giving its base class a name.
 */
#include "NGCMImport.h"

NGCMImport::NGCMImport()
{
    SetClassName("NGCMImport");
}

NGCMImport::~NGCMImport() = default;
