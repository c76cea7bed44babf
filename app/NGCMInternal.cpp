#include "NGCMInternal.h"

NGCMInternal::NGCMInternal()
{
    SetClassName("NGCMInternal");
}

NGCMInternal::~NGCMInternal() = default;
