// The properties object of one curve of a 2D plot: its kind (the class
// subtype: 2 history, 64 history over all load cases, 4 cross plot, 8
// length plot, 16 XJF series, 32 cut-plane area, 128 derived), where its
// values come from (database, view case, results, item, states, series
// block, length-plot path, cut plane), its legend settings, and the x and y
// values it computes and hands to its plot window.
#ifndef NGPOCURVE_H
#define NGPOCURVE_H

#include "NGPropertiesObject.h"
#include "NGStoredItems.h"
#include "NGStoredResults.h"

#include "XJOFrameSet.h"
#include "XJONumericArrays.h"
#include "XJOPick.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class NGPOPlot;
class NGPropValDynamicEnum;
class NGPlot;
class NGViewCase;
class TiXmlElement;
class XJDataFEMGeometry;
class XJDataInterface;
class XJDatabase;
class XJFrameSet;
class XJSelectionManager;
class XJSurfacePath;
class XJVector;

// The items a length plot runs through, with the selection's item type;
// saved in a project as the element "LengthPlotSpec".
class XJSelectItemArray : public XJOArray<XJSelectItem>
{
  public:
    int GetItemType() const { return m_iItemType; }
    void SetItemType(int type) { m_iItemType = type; }
    // Appends the element "LengthPlotSpec" to the parent; false when it
    // cannot be made.
    bool SaveLengthPlotSpec(TiXmlElement* parent) const;
    // Reads the items of the element (itself "LengthPlotSpec"); missing
    // attributes read 0. False without an element.
    bool LoadLengthPlotSpec(const TiXmlElement* element);

  private:
    int m_iItemType = 0;
};

class NGPOCurve : public NGPropertiesObject
{
  public:
    enum
    {
        kHistory = 2,
        kCross = 4,
        kLength = 8,
        kXJFSeries = 16,
        kCutplaneArea = 32,
        kHistoryAll = 64,
        kDerived = 128
    };
    enum
    {
        kItemSpec = 350,
        kSource = 352,
        kXValues = 353,
        kYValues = 355,
        kTitle = 357,
        kLoadCase = 358,
        kMarker = 361,
        kMarkerSize = 362,
        kLine = 363,
        kMarkerColor = 364,
        kLineColor = 365,
        kGetFromSelection = 366,
        kXJFBlock = 367,
        kXJFXVariable = 368,
        kXJFYVariable = 369,
        kShowMinMax = 370,
        kShowAverage = 371,
        kEnableSampling = 372,
        kNumSamples = 373,
        kUseIntersectionPoints = 374,
        kCutplane = 375,
        kCutplaneAxis = 376,
        kCutplaneUpdate = 377
    };

    explicit NGPOCurve(int kind = kHistory);
    ~NGPOCurve() override;

    // The kind's keyword in the commands ("history", ...) and its code;
    // 0 for a word that names no kind.
    static int KindOfKeyword(const XJString& lowerCaseWord);
    // The kind's default name stem; empty for a kind without one.
    static XJString DefaultNameStem(int kind);

    int GetKind() const { return m_iClassSubType; }
    void SetCurveName(const XJString& name);
    const XJString& GetTitle() const { return m_title; }

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;

    // Recomputes the values when marked changed (and not suspended) and
    // hands them to the plot window; 1 on success or nothing to do.
    virtual int UpdateCurveData();
    // An XJF series curve reopens its file first.
    int Reload();
    void UpdateLegendText();
    // The legend text UpdateLegendText sets: the title, and with either
    // flag a line of the minimum, maximum and average of the y values.
    XJString GetLegendText() const;
    void Replot();
    void GetAxisTitles(XJString& xTitle, XJString& yTitle);
    XJString GetXTitle();

    void InitFromViewCase(NGViewCase* viewCase);
    void SetupLengthPlotFromSelection(XJFrameSet* viewCase, XJSelectionManager* selection);
    void SetupLengthPath();
    XJSelectItemArray& GetLengthPlotItems() { return m_lengthItems; }
    // The way points, and beside them the file names of their parts, by
    // which a workspace opened over a file that gives its parts other ids
    // finds them.
    bool WriteLengthPlotSpec(TiXmlElement* parent) const;
    bool ReadLengthPlotSpec(const TiXmlElement* element);

    // Plot and window.
    void SetPlot(NGPropertiesObject* plot);
    NGPOPlot* GetPlot() const { return m_pPlot; }
    NGPlot* GetPlotWindow() const;
    int GetCurveKey() const { return m_iCurveKey; }
    void SetCurveKey(int key) { m_iCurveKey = key; }

    // Values.
    XJFloatArray& GetXValues() { return m_x; }
    XJFloatArray& GetYValues() { return m_y; }
    const XJFloatArray& GetXValues() const { return m_x; }
    const XJFloatArray& GetYValues() const { return m_y; }
    void SetValues(const XJFloatArray& x, const XJFloatArray& y);

    // Sources.
    int GetDatabaseID() const { return m_iDatabaseID; }
    void SetDatabaseID(int id) { m_iDatabaseID = id; }
    int GetViewCaseID() const { return m_iViewCaseID; }
    void SetViewCaseID(int id);
    // The case id a saved project keeps: kLostCase for a cut-plane area
    // curve whose plane went (deleted, or with its case), so that it opens
    // as empty as it was, with the same word.
    int GetSavedViewCaseID() const;
    // The view case id of a cut-plane area curve whose plane went.
    static constexpr int kLostCase = -2;
    int GetLoadCaseID() const { return m_iLoadCaseID; }
    const XJIntArray& GetStateIDs() const { return m_stateIDs; }
    void SetStates(int loadCaseID, const XJIntArray& stateIDs);
    // The x and y results and the states as the curve keeps them beside
    // their ids: the names (and the states' reference values) the file gave
    // them, by which a workspace opened, or a reload, over a file that
    // numbers them otherwise finds them again. Kept anew from the file
    // whenever the ids were chosen since.
    struct KeptResult
    {
        int id = -1;
        int kind = -1;
        XJString name;
    };
    const KeptResult& GetKeptResult(bool y);
    const std::vector<NGStoredState>& GetKeptStates();
    // A workspace's record, for the ids the curve holds now.
    void SetKeptResult(bool y, int kind, const XJString& name);
    void SetKeptStates(const std::vector<NGStoredState>& states);
    const XJResultID& GetXResult() const { return m_xResult; }
    const XJResultID& GetYResult() const { return m_yResult; }
    void SetXResult(const XJResultID& id) { m_xResult = id; }
    void SetYResult(const XJResultID& id) { m_yResult = id; }
    int GetItemType() const { return m_iItemType; }
    const XJPartItem& GetItem() const { return m_item; }
    void SetItem(int type, const XJPartItem& item);
    int GetXJFBlockIndex() const { return m_iXJFBlock; }
    void SetXJFBlockIndex(int index) { m_iXJFBlock = index; }
    int GetCutplaneID() const { return m_iCutplaneID; }
    void SetCutplaneID(int id) { m_iCutplaneID = id; }
    int GetCutplaneAxis() const { return m_iCutplaneAxis; }
    void SetCutplaneAxis(int axis) { m_iCutplaneAxis = axis; }
    XJSurfacePath* GetSurfacePath() const { return m_pPath.get(); }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed = true) { m_bChanged = changed; }
    void SetUpdateSuspended(bool on) { m_bUpdatesSuspended = on; }
    void SetShowMinMax(bool on) { m_bShowMinMax = on; }
    void SetShowAverage(bool on) { m_bShowAverage = on; }
    void SetTitle(const XJString& title) { m_title = title; }

    XJFrameSet* GetViewCase() const;
    XJDatabase* GetDatabase() const;
    // Why the curve can show nothing of what it was made of: its analysis
    // file is no longer open, or (a length curve) its case is gone or shows
    // another file; empty while everything it refers to is there.
    XJString GetLostSourceText() const;
    // Whether the curve must be computed again for what the program holds
    // now: its source went or came back, its length path was walked on
    // frames that were made again since, or the derived objects it lies on
    // (its way points' cut planes and iso-surfaces, a cut-plane area
    // curve's plane) were moved, set otherwise, or computed in other
    // frames since.
    bool NeedsRecheck() const;
    // The case whose frames a cut-plane area curve reads its plane in: the
    // one it was made in (or first computed in), not whatever the active
    // view shows. Null while it has none, and once that case is gone.
    XJFrameSet* GetAreaCase() const;
    XJDataInterface* GetDataInterface() const;

    // Rules of items: valid for the type, the query's item kind, the user
    // id the values carry.
    static bool IsItemValid(int itemType, const XJPartItem& item);
    static int QueryItemKind(int itemType);

    // The area of a closed polygon: half the length of the sum of the
    // cross products of its consecutive corners. It does not depend on how
    // the polygon lies in space.
    static double PolygonArea(const XJVector* corners, int count);

    // The choices of an XJF series curve: its database's 2D series blocks,
    // and the x (368) or y (369) variables of its block.
    int BuildXJFBlockList(NGPropValDynamicEnum* value);
    int BuildXJFVariableList(int propertyID, NGPropValDynamicEnum* value);
    bool HasMultipleXJFVariables();
    // The place now of an XJF series choice (the plot block, or a variable
    // of the block the curve reads) kept by its name and place: the entry
    // of that name, else, with no name kept, the place while the file lists
    // it; -1 with what went noted when the file no longer lists it.
    int FindXJFChoice(int propertyID, const XJString& name, int place);
    // The name the file now gives the choice at the place; "" for none.
    XJString XJFChoiceName(int propertyID, int place);

    // The computations by kind; 1 on success.
    int ComputeQueryValues();
    int ComputeXJFSeriesValues();
    int ComputeLengthValues();
    int ComputeCutplaneAreaValues();

  private:
    int SelectStatesOfLoadCase(int loadCaseID);
    void ReportQueryError(XJDataInterface* dataInterface);
    int ItemUserID(const XJDatabase* database) const;
    // The geometry of the curve's item in the curve's own database, read
    // there with the first of the curve's states that has it when no case
    // shows that file now; null when none has it.
    XJDataFEMGeometry* LoadItemGeometry(XJDatabase& database) const;
    // The item found again in what the database has loaded, by the ids it
    // was chosen or saved with (a file written anew may list its items
    // otherwise, or give its parts other ids): false, with the text saying
    // which item is gone, when the model does not hold it.
    bool FindItemAgain(const XJDatabase& database, XJString& missing);
    // What the curve keeps of its item, taken from the model the item was
    // chosen in when that is loaded; id is the one the item was given by
    // (-1: none) when the model is not.
    void KeepItem(const XJDatabase* database, int id);
    bool ApplyItem(NGPropVal* value, int* status);
    void RefreshForKind(int id, int kinds);
    void UpdateCutPlanes();
    void RedrawActiveView();
    // A cut-plane area curve not bound to a case yet is bound to this one.
    void BindAreaCase(XJFrameSet* viewCase);
    // Its plane went (deleted, or with its case): the curve keeps no plane
    // and no case until one is chosen again.
    void LoseAreaSource();
    bool IsAreaSourceGone() const;
    // Marks of what the values are computed from (the case, its frames
    // and the settings of the derived objects read there); compared by
    // NeedsRecheck with those of the last computation.
    std::vector<uint64_t> SourceStamp() const;
    bool LiesOnDerivedObjects() const;
    // The part a way point on a model part lies on in a frame made anew,
    // found through the stored-items finder (XJSurfacePath::PartFinder).
    int FindWayPointPart(const XJFrame& frame, int wayPoint, const XJSelectItem& item) const;
    // The length path set up in the curve's case as it is now; null when
    // the case is gone.
    XJSurfacePath* BindLengthPath();
    // Empties the curve and its window's line; with a lost source, says so
    // once.
    int ShowLostSource(const XJString& reason, bool warning = false);

    int m_iCurveKey;
    XJFloatArray m_x;
    XJFloatArray m_y;
    NGPOPlot* m_pPlot; // not owned
    int m_iDatabaseID;
    int m_iViewCaseID;
    XJResultID m_xResult;
    XJResultID m_yResult;
    int m_iXJFBlock;
    int m_iLoadCaseID;
    XJIntArray m_stateIDs;
    int m_iItemType;
    XJPartItem m_item;
    // The item as it was chosen or saved (its ids and its part's file
    // name), by which it is found again in the model the file gives now.
    NGStoredItem m_storedItem;
    // What an XJF series curve's file no longer lists of its choices: the
    // curve is then empty, said once.
    NGWhatWent m_xjfWent;
    KeptResult m_keptX;
    KeptResult m_keptY;
    std::vector<NGStoredState> m_keptStates;
    XJIntArray m_keptStateIDs;
    // The kept names compared with the curve's file as it is now: results
    // and states found at other ids follow, those gone are named in one
    // warning (a result gone empties the curve).
    void KeepSourcesAnew(const XJDatabaseMetaData* meta);
    void FollowSources();
    XJSelectItemArray m_lengthItems;
    // The file's name of the part of each way point, as it was picked (a
    // project keeps none: its way points are found by their part ids).
    std::vector<XJString> m_wayPointPartNames;
    std::unique_ptr<XJSurfacePath> m_pPath;
    bool m_bChanged;
    bool m_bUpdatesSuspended;
    int m_iCutplaneID;
    int m_iCutplaneAxis;
    // The case m_iViewCaseID named when the curve was bound to it, so that
    // a case deleted is not taken for a later one given the same id; not
    // held yet after a project restored the id.
    XJFrameSetHandle m_areaCase;
    bool m_bAreaCaseHeld = false;
    std::vector<uint64_t> m_sourceStamp;
    XJString m_title;
    bool m_bShowMinMax;
    bool m_bShowAverage;
    // Set once the curve has said why it is empty (its source went, its
    // path could not be walked), until it shows values again: the reason
    // is said once.
    bool m_bEmptyReported;
};

#endif
