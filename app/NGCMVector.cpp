#include "NGCMVector.h"

NGCMVector::NGCMVector()
{
    SetClassName("NGCMVector");
}

NGCMVector::~NGCMVector() = default;
