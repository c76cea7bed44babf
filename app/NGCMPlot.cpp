#include "NGCMPlot.h"

NGCMPlot::NGCMPlot()
{
    SetClassName("NGCMPlot");
    // Its commands act on the objects of kind 1024 (plots).
    m_iObjectClassType = 1024;
}

NGCMPlot::~NGCMPlot() = default;
