// The module of the part commands: visibility of the active case's parts,
// turning selected parts about their own centre, and the information text
// of the selected part. Menus, object lists and the view call the same
// operations, so every way in logs and prints alike.
#ifndef NGCMPART_H
#define NGCMPART_H

#include "NGCommandModule.h"
#include "XJOParamParser.h"

class XJString;
class XJVector;

class NGCMPart : public NGCommandModule
{
  public:
    NGCMPart();
    ~NGCMPart() override;

    unsigned int Showall();
    unsigned int Hideall();
    unsigned int SwapvisibilityAll();
    unsigned int SwapvisibilitySelected();
    unsigned int Showselectedonly();
    unsigned int Showallexceptselected();
    unsigned int Setpartvisible(const XJString& name, XJTristate on);
    unsigned int Rotatecenter(const XJVector& axis, float angle);
    unsigned int Info();

  private:
    // Project and active case with their standard messages; null after them.
    NGViewCase* BeginCase(int commandID);
    // The active case when it has parts, and how many; null otherwise.
    NGViewCase* BeginPartsCase(int commandID, int* numParts);
    // Every part shown or hidden; the parts of the selection (or all the
    // others) shown and the rest hidden.
    unsigned int SetAllVisible(int commandID, bool visible);
    unsigned int ShowBySelection(int commandID, bool selectedOnes);
    // The notifications and redraw every visibility change ends with.
    void VisibilityChanged();
};

#endif
