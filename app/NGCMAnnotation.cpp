#include "NGCMAnnotation.h"

NGCMAnnotation::NGCMAnnotation()
{
    SetClassName("NGCMAnnotation");
}

NGCMAnnotation::~NGCMAnnotation() = default;
