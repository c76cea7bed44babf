// The module of the view-case commands: new cases, binding a database to
// cases, selecting the active case and its per-case options. Commands that
// act through views (activate, delete, freeze node, copy selections) and the
// out-of-range option join
// with the application's views; freezing a node needs the active view's
// frame, which the views bring.
#ifndef NGCMVIEWCASE_H
#define NGCMVIEWCASE_H

#include "NGCommandModule.h"

#include "XJOString.h"

class NGViewCase;
class XJDatabase;

class NGCMViewcase : public NGCommandModule
{
  public:
    NGCMViewcase();
    ~NGCMViewcase() override;

    // id -1 chooses the smallest free id.
    unsigned int New(const XJString& name, int id);
    // flags bit 0: every case, else the selected cases (or the active one).
    unsigned int Database(const XJString& name, bool partial, int flags);
    bool AssignDatabaseToCase(XJDatabase* database, NGViewCase* viewCase);
    unsigned int Activeselect();
    unsigned int Showlabelresults(bool on);
    // byNodeID: the number is a node id, else a node index in the part.
    unsigned int Freezenode(const XJString& partName, int number, bool byNodeID);
    unsigned int FreezenodeOff();
    unsigned int Copyselections(int caseID);
};

#endif
