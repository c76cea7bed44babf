#include "NGCMPart.h"

NGCMPart::NGCMPart()
{
    SetClassName("NGCMPart");
    // Its commands act on the objects of kind 8 (parts).
    m_iObjectClassType = 8;
}

NGCMPart::~NGCMPart() = default;
