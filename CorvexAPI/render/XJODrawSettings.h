// How a view draws lines, meshes and texts: smoothing, the lifts of meshes,
// vectors, labels and parts with visual priority towards the eye, and the
// mesh and text colours. Setters tell the owning view settings; a copy has
// no owner and tells nobody.
#ifndef XJODRAWSETTINGS_H
#define XJODRAWSETTINGS_H

#include "XJOObject.h"
#include "XJOValueTypes.h"

class XJViewSettings;
struct XJViewDrawSettings;

class XJDrawSettings : public XJObject
{
  public:
    XJDrawSettings();
    XJDrawSettings(const XJDrawSettings& other);
    // Keeps this object's owner.
    XJDrawSettings& operator=(const XJDrawSettings& other);
    ~XJDrawSettings() override;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }
    XJViewSettings* GetOwner() const { return m_pOwner; }

    void SetSmoothLines(bool on);
    bool GetSmoothLines() const { return m_bSmoothLines; }
    void SetSmoothPoints(bool on);
    bool GetSmoothPoints() const { return m_bSmoothPoints; }
    // The float setters answer false, telling nobody, for an equal value.
    bool SetMeshFactor(float factor);
    float GetMeshFactor() const { return m_fMeshFactor; }
    bool SetVecAndLabelLiftF(float factor);
    float GetVecAndLabelLiftF() const { return m_fVecAndLabelLiftF; }
    bool SetVisualPriorityF(float factor);
    float GetVisualPriorityF() const { return m_fVisualPriorityF; }
    void SetMeshColor(const XJColor& color);
    const XJColor& GetMeshColor() const { return m_meshColor; }
    void SetOutlineMeshColor(const XJColor& color);
    const XJColor& GetOutlineMeshColor() const { return m_outlineMeshColor; }
    void SetTextColor(const XJColor& color);
    const XJColor& GetTextColor() const { return m_textColor; }
    void SetHiddenLineObscure(bool on);
    bool GetHiddenLineObscure() const { return m_bHiddenLineObscure; }

    // Writes these values into the switches frame and part drawing read.
    void CopyTo(XJViewDrawSettings& snapshot) const;

  private:
    void Notify();
    bool StoreFactor(float& field, float value);

    bool m_bSmoothLines;
    bool m_bSmoothPoints;
    float m_fMeshFactor;
    float m_fVecAndLabelLiftF;
    float m_fVisualPriorityF;
    XJColor m_meshColor;
    XJColor m_outlineMeshColor;
    XJColor m_textColor;
    bool m_bHiddenLineObscure;
    XJViewSettings* m_pOwner; // not owned
};

#endif
