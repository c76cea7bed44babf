// The module of the view-case commands: new and deleted cases, binding a
// database to cases, making a case active through a view that shows it,
// selecting the active case and its per-case options. Freezing a node needs
// the active view's frame, which the views bring.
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
    // partial: the name is sought in the case names, else it must equal one.
    unsigned int Activate(const XJString& name, bool partial);
    unsigned int Delete(const XJString& name, bool partial);
    // flags bit 0: every case, else the selected cases (or the active one).
    unsigned int Database(const XJString& name, bool partial, int flags);
    bool AssignDatabaseToCase(XJDatabase* database, NGViewCase* viewCase);
    unsigned int Activeselect();
    unsigned int Showlabelresults(bool on);
    unsigned int Outofrangeundefined(bool on);
    // byNodeID: the number is a node id, else a node index in the part.
    unsigned int Freezenode(const XJString& partName, int number, bool byNodeID);
    unsigned int FreezenodeOff();
    unsigned int Copyselections(int caseID);

  private:
    // The options of the active case: set, redraw, tell and log.
    unsigned int SetActiveCaseFlag(int commandID, bool on, void (NGViewCase::*setter)(bool),
                                   const XJString& message);
};

#endif
