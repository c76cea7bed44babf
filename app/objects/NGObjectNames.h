// How names typed by the user find the objects of a class: matching by a
// pattern anywhere in the name, exact names, "##n" for the n-th object,
// "all", and the unique names new and renamed objects get. The functions
// work on the objects' names in array order, so that an object class
// hands them its objects' names and gets array indices back.
#ifndef NGOBJECTNAMES_H
#define NGOBJECTNAMES_H

#include "XJOArray.h"
#include "XJOString.h"
#include "XJOStringArray.h"

// Matches of a pattern, without regard to letter case, at the earliest
// position found in any name; with exact names preferred, a name equal to
// the pattern that comes first keeps longer names at position 0 out. The
// candidates are every name, or the given indices in ascending order. The
// matches go into the array (emptied first); the first, or -1.
int NGMatchObjectNames(const XJStringArray& objectNames, const XJString& pattern, bool preferExact,
                       XJIntArray& matches, const XJIntArray* candidates = nullptr);

// The names a command's one name finds: by pattern as above (exact names
// preferred) when partial, else the names equal to it, letter case
// counting. The matches go into the array (emptied first); their number.
int NGFindObjectNames(const XJStringArray& objectNames, const XJString& name, bool partial,
                      XJIntArray& matches);

struct NGResolvedObjectNames
{
    XJIntArray indices; // ascending, each once
    bool all = false;
    XJStringArray notFound;
    XJStringArray ambiguous;    // with ...
    XJIntArray ambiguousCounts; // ... their numbers of matches
};

// Each name by pattern (exact preferred) or by exact equality; "all" in any
// letter case sets the all flag when allowed; double quotes are dropped
// from the names. A name without a match of the form "##n" (n from 1 up to
// the number of objects, text after the number ignored) stands for object
// n-1; any other stays not found.
void NGResolveObjectNames(const XJStringArray& objectNames, const XJStringArray& names,
                          bool matchByPattern, bool allowAll, NGResolvedObjectNames& result);

// The base name when no object has it (letter case counts), else
// "%s (%d)" with the first number from 2 up that no object has.
XJString NGUniqueObjectName(const XJStringArray& objectNames, const XJString& baseName);

#endif
