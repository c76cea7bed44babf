// The tree of the objects of one view case on the workspace's Objects
// page: one group row per object class of the case and one row per object.
#ifndef NGLISTVIEWVIEWCASEOBJECTS_H
#define NGLISTVIEWVIEWCASEOBJECTS_H

#include "NGListViewObjectsBase.h"

class NGListViewViewcaseObjects : public NGListViewObjectsBase
{
    Q_OBJECT
  public:
    NGListViewViewcaseObjects(int viewCaseID, QWidget* parent, const char* name);
    ~NGListViewViewcaseObjects() override;

    int GetViewCaseID() const { return m_iViewCaseID; }
    void Refresh() override;
    // The case's database changed: the rows start afresh.
    void ResetDatabase();
    void ForceRebuild() { ResetDatabase(); }

  private:
    int m_iViewCaseID;
};

#endif
