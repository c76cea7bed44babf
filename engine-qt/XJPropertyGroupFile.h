// A binary dump of API property groups: for each sub-group of a group its
// type words, target ids and typed values, as the internal test commands
// write and read it. Integers are little-endian 32-bit words.
#ifndef XJPROPERTYGROUPFILE_H
#define XJPROPERTYGROUPFILE_H

class XJPropertyGroupAPI;
class XJString;

enum
{
    kXJPropertyGroupFileMagic = 0x4F1F7B6E,
    // Written by builds whose string values held wide characters.
    kXJPropertyGroupFileWideMagic = 0x4F1F7B77
};

// The sub-groups of group (not its own values); false, making no file, when
// it has none, and false when the file cannot be written whole. Pointer and
// raw values are left out.
bool XJWritePropertyGroupFile(const XJString& fileName, XJPropertyGroupAPI& group);
// Replaces the sub-groups of group by those of the file. False for a file
// that cannot be opened, has another magic, or ends before its counts say;
// the groups read until then stay.
bool XJReadPropertyGroupFile(const XJString& fileName, XJPropertyGroupAPI& group);
// Same, from bytes in memory.
bool XJReadPropertyGroupBytes(const unsigned char* bytes, long long size, XJPropertyGroupAPI& group);
// Drops every sub-group of type 121 and those of type 119 whose second
// target id is 3; true when one of type 121 was dropped.
bool XJPropertyGroupRemoveSubGroups(XJPropertyGroupAPI& group);

#endif
