// Variables in command lines, such as "$(DatabaseFileName)", that stand for
// facts of the current state: the active case's database file, the current
// state, the last picked item, the selected part, the temporary folder.
// The handler expands them in every argument text before reading it.
#ifndef NGCOMMANDVARIABLES_H
#define NGCOMMANDVARIABLES_H

#include "XJOArray.h"
#include "XJOString.h"
#include "XJOStringArray.h"

// What the variables are made of; each part may be missing.
struct NGCommandVariableContext
{
    bool hasDatabaseFile = false;
    XJString databaseFile; // the first file of the active case's database
    bool hasFrame = false;
    int frameID = -1; // the current frame of the current view
    bool hasDatabase = false;
    XJIntArray stateIDs;      // the database's state ids, group entries left out
    XJIntArray stateInfoIDs;  // the database's state infos in order ...
    XJStringArray stateNames; // ... and their names
    bool hasSelection = false;
    XJString lastSelectedItem; // text of the last selected item
    bool hasSelectedPart = false;
    XJString selectedPartName; // the first selected part
};

// Empty for an index above 7.
XJString NGCommandVariableName(unsigned int index);
XJString NGCommandVariableDescription(unsigned int index);

// The expanded text, or an empty text when nothing was expanded (the text
// holds no variable). The separator splits parameters: an inserted value
// never changes that split (see the source).
XJString NGExpandCommandVariables(const XJString& text, char separator = ',');
XJString NGExpandCommandVariablesWith(const XJString& text, const NGCommandVariableContext& context,
                                      char separator = ',');
// The context of the program as it stands.
NGCommandVariableContext NGGatherCommandVariableContext();
// Tests put a context of their own in place; null restores the program's.
// Returns the one replaced.
typedef NGCommandVariableContext (*NGCommandVariableContextSource)();
NGCommandVariableContextSource
NGSetCommandVariableContextSource(NGCommandVariableContextSource source);

#endif
