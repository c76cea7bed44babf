#include "NGCMExport.h"

NGCMExport::NGCMExport()
{
    SetClassName("NGCMExport");
}

NGCMExport::~NGCMExport() = default;
