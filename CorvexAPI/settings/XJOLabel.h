// A text attached to a point of the 3D scene, with the style it is drawn
// in. Labels are collected while a frame is drawn and drawn after the scene
// by the label drawer, which also decides whether their points can be seen.
#ifndef XJOLABEL_H
#define XJOLABEL_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOString.h"

struct XJLabelStyle
{
    int font;             // index of the draw context's bitmap font
    bool showBox;         // filled box with a border behind the text
    float textColor[4];   // colour 0
    float boxColor[4];    // colour 1
    float borderColor[4]; // colour 2
    float pointColor[4];  // colour 3: anchor point, marker and leader line
    bool showPoint;
    int pointSize;
    bool alwaysVisible;

    XJLabelStyle() { SetDefaults(); }
    void SetDefaults();
};

class XJLabel : public XJObject
{
  public:
    XJLabel();
    explicit XJLabel(const XJString& text);
    XJLabel(const XJLabel& other);
    XJLabel& operator=(const XJLabel& other);
    ~XJLabel() override;

    void Reset();
    void CopyFrom(const XJLabel& other);

    void SetText(const XJString& text) { m_text = text; }
    const XJString& GetText() const { return m_text; }
    void SetPosition(const XJVector& p) { m_position = p; }
    void SetPosition(float x, float y, float z) { m_position.Set(x, y, z); }
    const XJVector& GetPosition() const { return m_position; }
    void SetAttachmentPoint(const XJVector& p) { m_attachment = p; }
    void SetAttachmentPoint(float x, float y, float z) { m_attachment.Set(x, y, z); }
    const XJVector& GetAttachmentPoint() const { return m_attachment; }
    bool HasAttachmentPoint() const { return !m_attachment.IsUndefined(); }

    void SetFromRecord(const XJLabelStyle& style) { m_style = style; }
    const XJLabelStyle& GetStyle() const { return m_style; }
    void SetFont(int index) { m_style.font = index; }
    // Index 0 text, 1 box, 2 border, 3 point; another index changes nothing.
    void SetColor(int index, const float* rgba);
    void SetColor(int index, const unsigned char* rgba);
    void SetColor(int index, const unsigned char* rgb, unsigned char alpha);
    // Colours 1..3; the text colour for any other index.
    const float* GetColor(int index) const;
    void SetShowBox(bool on) { m_style.showBox = on; }
    void SetShowPoint(bool on) { m_style.showPoint = on; }
    void SetAlwaysVisible(bool on) { m_style.alwaysVisible = on; }
    void SetPointSize(int size) { m_style.pointSize = size; }

    // Results of the last drawing of the label drawer.
    void SetScreenPosition(const XJVector& p) { m_screen = p; }
    const XJVector& GetScreenPosition() const { return m_screen; }
    void SetVisible(bool on) { m_bVisible = on; }
    bool IsVisible() const { return m_bVisible; }

  private:
    float* ColorSlot(int index);

    XJString m_text;
    XJLabelStyle m_style;
    XJVector m_position;
    XJVector m_attachment;
    XJVector m_screen;
    bool m_bVisible;
};

#endif
