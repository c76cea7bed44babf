// The names given to parts and sets live in the cases' part and set
// objects; the database's metadata, which the legends, the info pages and
// the set list read, holds a name only once the object handed it on. A
// reload, a secondary file or a project open reads the metadata from the
// file again, and the names given are handed on again, so that one name
// answers everywhere.
#ifndef NGCASEOBJECTNAMES_H
#define NGCASEOBJECTNAMES_H

class XJString;

// Whether the object's name is one the file gave: the entry's name, or the
// unique form the object class made of it ("Plate (2)" for a second
// "Plate").
bool NGIsNameFromFile(const XJString& objectName, const XJString& fileName);

// Every part and set object of the cases showing the database (-1: of every
// case) whose name is not one its file gives hands its name on, and the
// legends show it. The names are compared with the file's first, then
// handed on: a case whose object keeps the file's name does not take back
// the name another case gave. The number of names handed on.
int NGHandOnObjectNames(int databaseID);

#endif
