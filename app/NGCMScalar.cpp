#include "NGCMScalar.h"

NGCMScalar::NGCMScalar()
{
    SetClassName("NGCMScalar");
}

NGCMScalar::~NGCMScalar() = default;
