/*
 * Names the module for its base class and adds nothing else.
 */
#include "NGCMAnimation.h"

NGCMAnimation::NGCMAnimation()
{
    SetClassName("NGCMAnimation");
}

NGCMAnimation::~NGCMAnimation() = default;
