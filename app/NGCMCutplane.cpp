#include "NGCMCutplane.h"

NGCMCutplane::NGCMCutplane()
{
    SetClassName("NGCMCutplane");
    // Its commands act on the objects of kind 32 (cut planes).
    m_iObjectClassType = 32;
}

NGCMCutplane::~NGCMCutplane() = default;
