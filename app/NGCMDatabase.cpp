/*
 * Registers its class name with the base when constructed, nothing more.
 */
#include "NGCMDatabase.h"

NGCMDatabase::NGCMDatabase()
{
    SetClassName("NGCMDatabase");
}

NGCMDatabase::~NGCMDatabase() = default;
