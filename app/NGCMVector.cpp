#include "NGCMVector.h"

NGCMVector::NGCMVector()
{
    SetClassName("NGCMVector");
    // Its commands act on the objects of kind 2 (vectors).
    m_iObjectClassType = 2;
}

NGCMVector::~NGCMVector() = default;
