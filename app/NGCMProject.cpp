#include "NGCMProject.h"

NGCMProject::NGCMProject()
{
    SetClassName("NGCMProject");
}

NGCMProject::~NGCMProject() = default;
