// Free text boxes a view shows over its scene, placed against a corner, an
// edge or the centre of the viewport, and the manager that owns them.
#ifndef XJOVIEWTEXT_H
#define XJOVIEWTEXT_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"

#include <memory>
#include <vector>

class XJDrawContext;
class XJPropertyGroup;
class XJPropertyGroupAPI;

class XJViewTextItem
{
  public:
    enum
    {
        kGroupType = 122
    };

    XJViewTextItem();

    const XJString& GetText() const { return m_text; }
    bool SetText(const XJString& text);
    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    bool HasID(int id) const { return m_iID == id; }
    bool IsVisible() const { return m_bVisible; }
    bool SetVisible(bool on);
    const unsigned char* GetTextColor() const { return m_aTextColor; }
    bool SetTextColor(const unsigned char* rgb);
    int GetPositionBase() const { return m_iPositionBase; }
    bool SetPositionBase(int base);
    void GetOffset(int* x, int* y) const
    {
        *x = m_aiOffset[0];
        *y = m_aiOffset[1];
    }
    bool SetOffset(int x, int y);
    bool GetDrawBackground() const { return m_bDrawBackground; }
    bool SetDrawBackground(bool on);
    const float* GetBackgroundColor() const { return m_afBackground; }
    bool SetBackgroundColor(const float* rgba);
    bool GetDrawBorder() const { return m_bDrawBorder; }
    bool SetDrawBorder(bool on);
    const unsigned char* GetBorderColor() const { return m_aBorderColor; }
    bool SetBorderColor(const unsigned char* rgb);
    int GetTextMargin() const { return m_iTextMargin; }
    bool SetTextMargin(int margin);
    int GetLineSpacing() const { return m_iLineSpacing; }
    bool SetLineSpacing(int spacing);
    int GetFontType() const { return m_iFontType; }
    bool SetFontType(int type);

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int viewID) const;

  private:
    XJString m_text;
    int m_iID;
    bool m_bVisible;
    unsigned char m_aTextColor[3];
    int m_iPositionBase;
    int m_aiOffset[2];
    bool m_bDrawBackground;
    float m_afBackground[4];
    bool m_bDrawBorder;
    unsigned char m_aBorderColor[3];
    int m_iTextMargin;
    int m_iLineSpacing;
    int m_iFontType;
};

// The lines of a text: none for an empty text, and no empty last line after
// a final line break.
int XJViewTextCountLines(const XJString& text);
void XJViewTextSplitLines(const XJString& text, std::vector<XJString>& lines);

// The box of an item in pixels from the viewport's lower left, from the
// size of its widest and tallest line (x, y, width, height).
struct XJViewTextBox
{
    int x, y, width, height;
};
XJViewTextBox XJViewTextComputeBox(const XJViewTextItem& item, int lineCount, int lineWidth,
                                   int lineHeight, bool verticalFont, int viewportWidth,
                                   int viewportHeight);

class XJViewTextManager : public XJObject, public XJErrorBase
{
  public:
    XJViewTextManager();
    ~XJViewTextManager() override;

    XJViewTextManager(const XJViewTextManager&) = delete;
    XJViewTextManager& operator=(const XJViewTextManager&) = delete;

    int GetNumItems() const { return int(m_items.size()); }
    XJViewTextItem* GetItem(int index);
    const XJViewTextItem* GetItemConst(int index) const;
    int FindItemIndex(int id) const;
    // Only among the given indices.
    int FindItemIndex(int id, const XJIntArray* indices) const;
    XJViewTextItem* FindItem(int id);
    const XJViewTextItem* FindItemConst(int id) const;
    int GetFreeItemID() const;
    // Takes ownership (also when the list cannot grow: the item is then
    // deleted); an item with a negative id gets the lowest free one.
    int AddItem(XJViewTextItem* item);
    bool SetItem(int index, XJViewTextItem* item);
    bool RemoveItemAt(int index);
    bool RemoveItem(int id);
    bool SetNumItems(int n);
    void RemoveAllItems() { m_items.clear(); }

    bool Draw(XJDrawContext& context);
    // All zero when the item or its font is missing.
    bool GetItemRect(int index, XJDrawContext& context, int rect[4]);
    bool FindItemsAt(XJDrawContext& context, const int point[2], XJIntArray& out);
    // GL window coordinates of the viewport, origin lower left.
    static void ComputeItemOrigin(int base, int boxWidth, int boxHeight, int viewportWidth,
                                  int viewportHeight, int* x, int* y);

  private:
    bool ComputeBox(const XJViewTextItem& item, XJDrawContext& context, XJViewTextBox& box,
                    int* lineWidth, int* lineHeight);
    void DrawItem(const XJViewTextItem& item, XJDrawContext& context);

    std::vector<std::unique_ptr<XJViewTextItem>> m_items;
};

#endif
