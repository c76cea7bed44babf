#include "NGCMPlot.h"

NGCMPlot::NGCMPlot()
{
    SetClassName("NGCMPlot");
}

NGCMPlot::~NGCMPlot() = default;
