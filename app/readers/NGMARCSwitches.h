// The program-wide switches of the MARC readers, read when a MARC file is
// opened: the legacy reader instead of the kit's and, with the legacy
// reader, parts from element sets and which set of an element wins. The
// global commands set them ("marc uselegacyreader", NGCMGlobal).
#ifndef NGMARCSWITCHES_H
#define NGMARCSWITCHES_H

struct NGMARCSwitches
{
    bool useLegacyReader = false;
    bool elementSetParts = false;
    bool firstElementSetPriority = false;
};

// The program's one set.
inline NGMARCSwitches& NGGetMARCSwitches()
{
    static NGMARCSwitches switches;
    return switches;
}

#endif
