#include "NGCMCutplane.h"

NGCMCutplane::NGCMCutplane()
{
    SetClassName("NGCMCutplane");
}

NGCMCutplane::~NGCMCutplane() = default;
