// The view and plot managers as far as the display manager and the frame
// sets reach them today. Views come with their own unit; until then the
// view manager holds no views and only records which frame sets it was
// asked to validate, and the plot manager holds no plots.
#ifndef XJOVIEWMANAGER_H
#define XJOVIEWMANAGER_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

class XJDisplayManager;
class XJView;

class XJViewManager : public XJObject
{
  public:
    explicit XJViewManager(XJDisplayManager* owner);
    ~XJViewManager() override;

    XJDisplayManager* GetDisplayManager() const { return m_pDisplayManager; }
    // Every view validates its current frame for that frame set.
    virtual void ValidateCurrentFrames(int frameSetID);
    // Every view lets go of its frame sets.
    virtual void RemoveAllFrameSets();
    const XJIntArray& GetValidatedFrameSetIDs() const { return m_validated; }
    // Every view validates its current frame.
    void ValidateCurrentFrames();

    // -- views (owned) ---------------------------------------------------------
    // -1 when a view with that id is held or the list cannot grow; the first
    // view added becomes current.
    int AddView(XJView* view);
    int GetNumViews() const { return m_views.GetNumItems(); }
    XJView* GetView(int i) const { return m_views[i]; }
    XJView* FindViewByID(int id) const;
    bool SetCurrentView(int index);
    // Null when there is none.
    XJView* GetCurrentView() const;
    int GetCurrentViewID() const;

    // The printf format every view hands its draw context for numeric labels.
    XJString GetNumberFormat() const { return m_numberFormat; }
    void SetNumberFormat(const XJString& format) { m_numberFormat = format; }

  private:
    XJDisplayManager* m_pDisplayManager; // not owned
    XJIntArray m_validated;
    XJOArray<XJView*> m_views;
    int m_iCurrentView;
    XJString m_numberFormat;
};

class XJPlotManager : public XJObject
{
  public:
    XJPlotManager() : XJObject("XJPlotManager") {}
    ~XJPlotManager() override {}
    void ReleasePlotsFrom(int) {}
};

#endif
