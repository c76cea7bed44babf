// The parts and sets are their database's, whichever case names them:
// what one case makes, deletes, renames or changes of them, every other
// case of that database shows at once. The objects report such a change
// here; the view cases, which know the other cases, install what passes it
// on (without them, nothing does).
#ifndef NGCASEOBJECTSHARING_H
#define NGCASEOBJECTSHARING_H

class XJFrameSet;
class XJString;

struct NGCaseObjectSharing
{
    // A set of the case's database made, deleted, emptied or given other
    // items.
    void (*setChanged)(const XJFrameSet* from, int setID) = nullptr;
    // A part (kind 8) or set (kind 16) given a name in the case.
    void (*named)(const XJFrameSet* from, int kind, int id, const XJString& name) = nullptr;
};

void NGInstallCaseObjectSharing(const NGCaseObjectSharing& sharing);

void NGShareSetChange(const XJFrameSet* from, int setID);
void NGShareObjectName(const XJFrameSet* from, int kind, int id, const XJString& name);

#endif
