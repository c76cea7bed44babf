#include "NGCMScalar.h"

NGCMScalar::NGCMScalar()
{
    SetClassName("NGCMScalar");
    // Its commands act on the objects of kind 1 (scalars).
    m_iObjectClassType = 1;
}

NGCMScalar::~NGCMScalar() = default;
