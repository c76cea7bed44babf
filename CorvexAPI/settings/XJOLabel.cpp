#include "XJOLabel.h"

namespace XJLabelImpl
{
void SetRGBA(float* out, float r, float g, float b, float a)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}
} // namespace XJLabelImpl

void XJLabelStyle::SetDefaults()
{
    font = 0;
    showBox = true;
    XJLabelImpl::SetRGBA(textColor, 0.0f, 0.0f, 0.0f, 1.0f);
    XJLabelImpl::SetRGBA(boxColor, 1.0f, 1.0f, 0.8f, 1.0f);
    XJLabelImpl::SetRGBA(borderColor, 0.0f, 0.0f, 0.0f, 1.0f);
    XJLabelImpl::SetRGBA(pointColor, 1.0f, 0.0f, 1.0f, 1.0f);
    showPoint = true;
    pointSize = 3;
    alwaysVisible = false;
}

XJLabel::XJLabel() : XJObject("XJLabel")
{
    Reset();
}

XJLabel::XJLabel(const XJString& text) : XJObject("XJLabel")
{
    Reset();
    m_text = text;
}

XJLabel::XJLabel(const XJLabel& other) : XJObject("XJLabel")
{
    CopyFrom(other);
}

XJLabel& XJLabel::operator=(const XJLabel& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

XJLabel::~XJLabel() = default;

void XJLabel::Reset()
{
    m_text = XJString();
    m_style.SetDefaults();
    m_position.Set(0.0f, 0.0f, 0.0f);
    m_attachment.SetUndefined();
    m_screen.Set(0.0f, 0.0f, 0.0f);
    m_bVisible = false;
}

void XJLabel::CopyFrom(const XJLabel& other)
{
    m_text = other.m_text;
    m_style = other.m_style;
    m_position = other.m_position;
    m_attachment = other.m_attachment;
    m_screen = other.m_screen;
    m_bVisible = other.m_bVisible;
}

float* XJLabel::ColorSlot(int index)
{
    switch (index)
    {
    case 0:
        return m_style.textColor;
    case 1:
        return m_style.boxColor;
    case 2:
        return m_style.borderColor;
    case 3:
        return m_style.pointColor;
    default:
        return nullptr;
    }
}

void XJLabel::SetColor(int index, const float* rgba)
{
    float* slot = ColorSlot(index);
    if (!slot || !rgba)
        return;
    for (int i = 0; i < 4; ++i)
        slot[i] = rgba[i];
}

void XJLabel::SetColor(int index, const unsigned char* rgba)
{
    if (!rgba)
        return;
    const float c[4] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
    SetColor(index, c);
}

void XJLabel::SetColor(int index, const unsigned char* rgb, unsigned char alpha)
{
    if (!rgb)
        return;
    const unsigned char c[4] = {rgb[0], rgb[1], rgb[2], alpha};
    SetColor(index, c);
}

const float* XJLabel::GetColor(int index) const
{
    switch (index)
    {
    case 1:
        return m_style.boxColor;
    case 2:
        return m_style.borderColor;
    case 3:
        return m_style.pointColor;
    default:
        return m_style.textColor;
    }
}
