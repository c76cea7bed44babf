#include "NGCMAnnotation.h"

NGCMAnnotation::NGCMAnnotation()
{
    SetClassName("NGCMAnnotation");
    // Its commands act on the objects of kind 128 (annotations).
    m_iObjectClassType = 128;
}

NGCMAnnotation::~NGCMAnnotation() = default;
