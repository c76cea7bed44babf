// What the readers of a family of files share when they are asked whether a
// name would be read as one of their members: the part of the name that
// follows the family's base name, for a file in the base's folder.
#pragma once

#include <string>

class XJString;

// True when fileName lies in the folder of base (the same folder, also
// through links) and its name begins with base's name; suffix is the rest
// of its name. base and fileName are paths; a relative one is taken from
// the current folder.
bool NGFamilySuffix(const XJString& base, const XJString& fileName, std::string& suffix);

// True when fileName names a file in folder (the same folder, also through
// links); name is its name without the folder.
bool NGInFolder(const XJString& folder, const XJString& fileName, std::string& name);

// base made absolute now, while the current folder is the one it was given
// in: a later question may come after the current folder moved.
XJString NGFamilyBase(const XJString& base);
