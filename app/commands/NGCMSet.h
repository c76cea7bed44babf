// The module of the set commands: set colours and display mode, the list
// of sets, their visibility, and making, deleting, clearing, filling and
// emptying the selected sets of the active case. Menus, object lists and
// the view call the same operations.
#ifndef NGCMSET_H
#define NGCMSET_H

#include "NGCommandModule.h"
#include "XJOParamParser.h"

class NGObjectClass;
class NGPOSet;
class XJDataSet;
class XJDatabaseMetaData;
class XJFrameGenerator;
class XJPartitionerPlanes;
class XJString;

class NGCMSet : public NGCommandModule
{
  public:
    NGCMSet();
    ~NGCMSet() override;

    unsigned int Showsetcolors(bool on);
    unsigned int Mode(const XJString& text);
    unsigned int List();
    unsigned int Showall();
    unsigned int Hideall();
    unsigned int SwapvisibilityAll();
    unsigned int SwapvisibilitySelected();
    unsigned int Showselectedonly();
    unsigned int Showallexceptselected();
    unsigned int New(const XJString& name);
    unsigned int Delete(const XJString& name, bool partial);
    unsigned int Clear();
    unsigned int Addpart(const XJString& setName, const XJString& partName);
    unsigned int Removepart(const XJString& setName, const XJString& partName);
    unsigned int Addelements();
    unsigned int Removeelements();
    unsigned int Addregion(const XJPartitionerPlanes& planes);
    unsigned int Removeregion(const XJPartitionerPlanes& planes);
    unsigned int Addallinview();
    unsigned int Removeallinview();
    unsigned int Addelementsinscalarregion(float from, float to);
    unsigned int Removeelementsinscalarregion(float from, float to);

    // The metadata of the active case's database; null without one.
    XJDatabaseMetaData* GetActiveCaseMetaData();

  private:
    enum Visibility
    {
        kShowAll,
        kHideAll,
        kSwapAll,
        kSwapSelected,
        kSelectedOnly,
        kAllExceptSelected
    };
    unsigned int ChangeVisibility(int commandID, Visibility how);
    // The active case's generator after the project and case checks.
    XJFrameGenerator* BeginGenerator(int commandID);
    // Applies change to each selected set's engine set (by the common
    // steps: looked up by name again, marked modified). 256 when all went
    // through; 16 or 17 when a set stopped it (reported).
    template <class Change>
    unsigned int ForSelectedSets(Change change);
    // The set object's engine set; a set of the analysis file is read from
    // the database when first needed. Null, with the cause reported, when
    // there is none.
    XJDataSet* DataSetOf(NGPOSet& object);
    // Whole model becomes visible sets once set contents or visibility change.
    void ModeToVisibleSets(XJFrameGenerator* generator);
    // ForSelectedSets under the wait cursor, then visible sets, the display
    // model made again and every view redrawn; a set's stop returned as is.
    template <class Change>
    unsigned int ChangeSelectedSets(XJFrameGenerator* generator, Change change);
    // The number of selected sets; with none, says so.
    int CountSelectedSets(NGObjectClass* sets);
    // The items added to (or removed from) every selected set, each sorted
    // after when asked, as ChangeSelectedSets does.
    unsigned int ChangeSelectedSetsBy(XJFrameGenerator* generator, const XJDataSet& items,
                                      bool add, bool sort);
    unsigned int Part(const XJString& setName, const XJString& partName, bool add);
    unsigned int Elements(bool add);
    unsigned int Region(const XJPartitionerPlanes& planes, bool add);
    unsigned int AllInView(bool add);
    unsigned int ScalarRegion(float from, float to, bool add);
};

#endif
