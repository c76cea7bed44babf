// The selection commands: one element or node by id or by index, a pick
// along a ray as a mouse pick would make it, what a pick selects, the
// multi-select and toggle-select switches, deleting one selected item and
// clearing the selection. The selection is the active case's.
#ifndef NGCMSELECTION_H
#define NGCMSELECTION_H

#include "NGCommandModule.h"

#include "XJOParamParser.h"

class XJSelectionManager;
class XJVector;

class NGCMSelection : public NGCommandModule
{
  public:
    NGCMSelection();
    ~NGCMSelection() override;

    // Ids as typed; -1 for any part. Indices zero-based.
    unsigned int Element(int id, int partID);
    unsigned int Elementindex(int index, int partID);
    unsigned int Node(int id, int partID);
    unsigned int Nodeindex(int index, int partID);
    unsigned int Pick(const XJVector& point, const XJVector& direction);
    unsigned int Mode(const XJString& word);
    unsigned int Multiselect(XJTristate on);
    unsigned int Toggleselect(XJTristate on);
    // Zero-based; outside the selection it is refused and nothing changes.
    unsigned int Deleteitem(int index);
    unsigned int Clear();

    // The item type a mode word selects: node for any word it does not know.
    static int ModeItemType(const XJString& word);

  private:
    unsigned int SelectItem(int commandID, bool nodes, int index, int id, int partID);
    // The active case's selection; null with the status to return (17
    // without a project, 16 without an active case).
    XJSelectionManager* CaseSelection(unsigned int& status);
    unsigned int Switch(int commandID, XJTristate on);
};

#endif
