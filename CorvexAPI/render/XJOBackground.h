// The background of one view: a type and six colours. Colour changes tell
// the owning settings, so the view knows to draw again.
#ifndef XJOBACKGROUND_H
#define XJOBACKGROUND_H

#include "XJOObject.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJViewSettings;

class XJBackground : public XJObject
{
  public:
    enum
    {
        kSingle = 0,
        kTopBottom = 1,
        kTopMiddleBottom = 2,
        kCorners = 3,
        kRadial = 4,
        kImage = 5
    };
    // The property group of a background and the ids of its values.
    enum
    {
        kGroupType = 102,
        kTypeID = 2001,
        kEmptyViewColorID = 2002 // then centre, top left, top right, bottom left, bottom right
    };

    XJBackground();
    // A copy has no owner and notifies nobody.
    XJBackground(const XJBackground& other);
    // Keeps this object's owner.
    XJBackground& operator=(const XJBackground& other);
    ~XJBackground() override;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }
    XJViewSettings* GetOwner() const { return m_pOwner; }

    int GetType() const { return m_iType; }
    bool IsSingleColor() const { return m_iType == kSingle; }
    // The type alone is not reported as a change.
    void SetType(int type, bool setDefaultColors);

    const XJColor& GetEmptyViewColor() const { return m_aColors[0]; }
    const XJColor& GetCenterColor() const { return m_aColors[1]; }
    const XJColor& GetTopLeftColor() const { return m_aColors[2]; }
    const XJColor& GetTopRightColor() const { return m_aColors[3]; }
    const XJColor& GetBottomLeftColor() const { return m_aColors[4]; }
    const XJColor& GetBottomRightColor() const { return m_aColors[5]; }

    void SetEmptyViewColor(const XJColor& c) { StoreColor(0, c); }
    void SetCenterColor(const XJColor& c) { StoreColor(1, c); }
    void SetTopLeftColor(const XJColor& c) { StoreColor(2, c); }
    void SetTopRightColor(const XJColor& c) { StoreColor(3, c); }
    void SetBottomLeftColor(const XJColor& c) { StoreColor(4, c); }
    void SetBottomRightColor(const XJColor& c) { StoreColor(5, c); }
    void SetTopColor(const XJColor& c);
    void SetBottomColor(const XJColor& c);
    void SetLeftColor(const XJColor& c);
    void SetRightColor(const XJColor& c);
    void SetCornerColors(const XJColor& c);
    void SetColor(const XJColor& c);

    // Paints the gradient over the whole viewport; the single colour and
    // the image type paint nothing.
    void Draw(XJDrawContext& context);

    // Group 102 for the view: the type and the six colours (XJOBackgroundGroups.cpp).
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int viewID) const;
    // A type from the group keeps the colours; unknown ids are passed over.
    bool ApplyPropertyGroup(const XJPropertyGroup& group);

  private:
    void StoreColor(int index, const XJColor& c);

    int m_iType;
    // Empty view, centre, top left, top right, bottom left, bottom right.
    XJColor m_aColors[6];
    XJViewSettings* m_pOwner; // not owned
};

#endif
