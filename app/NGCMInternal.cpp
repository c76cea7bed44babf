#include "NGCMInternal.h"

#include "NGLSDYNAReader.h"

#include "XJOString.h"

NGCMInternal::NGCMInternal()
{
    SetClassName("NGCMInternal");
}

NGCMInternal::~NGCMInternal() = default;

unsigned int NGCMInternal::LsdynaLegacy(const XJString& word)
{
    NGCommandScope scope(this, 100265);
    XJString lower(word);
    lower.MakeLower();
    const bool on = lower != "off";
    NGLSDYNAReader::SetLegacyReader(on ? 1 : 0);
    LogCommandOnOff(on);
    return PrintInfo("Legacy LS-DYNA reader turned %s", on ? "on" : "off");
}
