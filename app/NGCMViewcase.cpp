#include "NGCMViewcase.h"

NGCMViewcase::NGCMViewcase()
{
    SetClassName("NGCMViewcase");
}

NGCMViewcase::~NGCMViewcase() = default;
