/*
 * Sets the class name alone; unlike the scalar module, it assigns no object kind.
 */
#include "NGCMResult.h"

NGCMResult::NGCMResult()
{
    SetClassName("NGCMResult");
}

NGCMResult::~NGCMResult() = default;
