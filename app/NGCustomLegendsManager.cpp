#include "NGCustomLegendsManager.h"

NGCustomLegendsManager::NGCustomLegendsManager() = default;

NGCustomLegendsManager::~NGCustomLegendsManager() = default;

bool NGCustomLegendsManager::ReadFromFile()
{
    return false;
}
