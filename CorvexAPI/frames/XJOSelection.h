// The selection of one frame set: an ordered list of items of one kind,
// the selection modes, and how the selection shows in the views (marks in
// the display parts, their colour and width, item labels). The manager
// never draws; it records marks in the parts and touches its frame set so
// that the views redraw.
#ifndef XJOSELECTION_H
#define XJOSELECTION_H

#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

#include <cstdint>

class XJDataSet;
class XJFrame;
class XJFrameSet;
class XJIntPair;
class XJPickResult;
class XJSelectItem;

class XJSelectionManager : public XJObject
{
  public:
    XJSelectionManager();
    ~XJSelectionManager() override;

    XJSelectionManager(const XJSelectionManager&) = delete;
    XJSelectionManager& operator=(const XJSelectionManager&) = delete;

    void Dump() override;

    void SetFrameSet(XJFrameSet* frameSet);
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }

    int GetItemType() const { return m_iItemType; }
    // A different type empties the selection; always true.
    bool SetItemType(int type);

    int GetNumItems() const { return m_items.GetNumItems(); }
    // The index must lie in 0..count-1.
    XJSelectItem* GetItem(int i) const { return m_items[i]; }
    bool Add(const XJSelectItem& item);
    void Remove(int i);
    void Clear();
    // First stored item from start on that matches the query (wildcards);
    // -1 when none does or the query has no item of the type.
    int Find(const XJSelectItem& query, int type, int start) const;
    int FindElement(const XJIntPair& element, int partIndex, int partID, int geometryID,
                    int start) const;
    void AddPickResult(const XJPickResult& result);
    // Applies a pick: the frame set's pick calls it when asked to select.
    bool SelectFromPickResult(const XJPickResult& result);

    bool SelectElementInFrame(XJFrame* frame, XJIntPair& element, const XJIntPair& part,
                              int geometryID);
    bool SelectNodeInFrame(XJFrame* frame, XJIntPair& node, const XJIntPair& part, int geometryID);
    bool SelectElementByIndex(int index, int partIndex, int partID, int geometryID, bool allFrames);
    bool SelectElementByID(int id, int partIndex, int partID, int geometryID, bool allFrames);
    bool SelectNodeByIndex(int index, int partIndex, int partID, int geometryID, bool allFrames);
    bool SelectNodeByID(int id, int partIndex, int partID, int geometryID, bool allFrames);

    int AddToDataSet(XJDataSet& set);
    int RemoveFromDataSet(XJDataSet& set);

    bool GetMultiSelect() const { return m_bMultiSelect; }
    void SetMultiSelect(bool on);
    bool GetToggleSelect() const { return m_bToggleSelect; }
    void SetToggleSelect(bool on) { m_bToggleSelect = on; }
    bool GetHighlight() const { return m_bHighlight; }
    void SetHighlight(bool on);
    bool HighlightItem(int i, bool on);
    bool HighlightAll();
    bool ClearHighlights();

    // Settings the parts read.
    bool GetDrawHighlights() const { return m_bDrawHighlights; }
    void SetDrawHighlights(bool on);
    const uint8_t* GetHighlightColor() const { return m_aHighlightColor; }
    void SetHighlightColor(uint8_t r, uint8_t g, uint8_t b);
    int GetHighlightLineWidth() const { return m_iHighlightLineWidth; }
    void SetHighlightLineWidth(int width);
    int GetLabelMode() const { return m_iLabelMode; }
    void SetLabelMode(int mode);
    int GetLabelVariant() const { return m_iLabelVariant; }
    void SetLabelVariant(int variant);
    const XJString& GetLabelPrefix() const { return m_labelPrefix; }
    void SetLabelPrefix(const XJString& prefix);

    void Modified() { Touch(); }

    // With re-resolve on, a new generation of the frame set's parts keeps
    // the items it still has, found again by their part identity and item
    // id; without it the selection is emptied.
    bool GetReResolve() const { return m_bReResolve; }
    void SetReResolve(bool on) { m_bReResolve = on; }
    // Finds every item again in the parts there are now and drops those it
    // cannot find, saying how many; returns that number.
    int ReResolve();
    void OnPartsRebuilt();
    // Empties the selection for a model that was replaced; returns how many
    // items it held, for the caller to say so.
    int LetGo();

    // Whether items picked in another frame set name the same things here:
    // the first frames of both hold the same model parts in the same order,
    // with the same nodes and the same elements on them.
    bool IsTopologicallyCompatible(const XJFrameSet& other) const;
    // Takes an item of a frame set of the same topology into this one: its
    // part, item and frame are found again here by their ids, or keep their
    // places when nothing names them.
    void AdoptItem(XJSelectItem& item) const;

  private:
    void Touch();
    bool SelectInFrame(XJFrame* frame, XJIntPair& item, const XJIntPair& part, int geometryID,
                       int type);
    bool SelectByIndexOrID(int index, int id, int partIndex, int partID, int geometryID,
                           bool allFrames, int type);
    int ApplyToDataSet(XJDataSet& set, bool add);
    bool ResolveItem(XJSelectItem& item) const;

    int m_iItemType;
    XJOArray<XJSelectItem*> m_items; // owned
    XJFrameSet* m_pFrameSet;         // not owned
    bool m_bMultiSelect;
    bool m_bToggleSelect;
    bool m_bHighlight;
    bool m_bDrawHighlights;
    uint8_t m_aHighlightColor[3];
    int m_iHighlightLineWidth;
    int m_iLabelMode;
    int m_iLabelVariant;
    XJString m_labelPrefix;
    bool m_bReResolve;
};

#endif
