// The kinds of objects the user handles (parts, sets, views, plots ...):
// one bit each, with the fixed texts and command ids of the kind's object
// class. The object classes, the command language and the panes all read
// them from here.
#ifndef NGOBJECTKINDS_H
#define NGOBJECTKINDS_H

#include "XJOCommandTableBase.h"
#include "XJOString.h"

enum
{
    // The kinds held by the project, and those held by every view case.
    kNGProjectObjectKinds = 0xF00,
    kNGCaseObjectKinds = 0x30FF
};

struct NGObjectKindInfo
{
    enum Holder
    {
        kViewCase = 0,
        kProject = 1,
        kPlot = 2
    };
    int kind;
    const char* className; // the object class, also its translation context
    const char* keyword;   // begins every command of the kind
    const char* noun;      // stands in the class's messages
    const char* displayName;
    const char* prefix;
    // -1: the class offers no such command.
    int selectID;
    int addselectID;
    int unselectID;
    int renameID;
    bool singleSelection;
    Holder holder;
};

int NGGetNumObjectKinds();
// Kinds in ascending bit order; null outside.
const NGObjectKindInfo* NGGetObjectKind(int index);
// Null for a value that is no kind (0, 3, ...).
const NGObjectKindInfo* NGFindObjectKind(int kind);
// Translated with the context "NGObjectClass"; empty for no kind.
XJString NGObjectKindDisplayName(int kind);
XJString NGObjectKindPrefix(int kind);
// Appends the kind's select, unselect, addselect and rename items, in this
// order and only those it has; returns the number appended (fewer when an
// item cannot be made).
int NGCreateObjectKindCommandItems(int kind, XJCommandItemArray& items);
// Appends the item (the array owns it then); false when the array cannot
// grow, and the item is deleted.
bool NGAppendCommandItem(XJCommandItemArray& items, XJCommandItem* item);

#endif
