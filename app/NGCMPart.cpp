#include "NGCMPart.h"

NGCMPart::NGCMPart()
{
    SetClassName("NGCMPart");
}

NGCMPart::~NGCMPart() = default;
