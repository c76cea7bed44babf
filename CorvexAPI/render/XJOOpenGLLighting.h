// The fixed-function lighting of one view: seven light sources, the global
// ambient colour, two-sided lighting and the local viewer. Which sources
// shine is decided by a light configuration; the lighting only sends.
#ifndef XJOOPENGLLIGHTING_H
#define XJOOPENGLLIGHTING_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"

class XJDrawContext;

class XJOpenGLLightSource : public XJObject
{
  public:
    enum
    {
        kDirectional = 0,
        kPoint = 1,
        kSpot = 2
    };

    XJOpenGLLightSource();
    XJOpenGLLightSource(const XJOpenGLLightSource& other);
    XJOpenGLLightSource& operator=(const XJOpenGLLightSource& other);
    ~XJOpenGLLightSource() override;

    // Setters of geometry and colours mark the source changed only when the
    // value differs; a NaN always counts as a change.
    void SetType(int type);
    int GetType() const { return m_type; }
    void SetAmbient(const float* rgba);
    void SetDiffuse(const float* rgba);
    void SetSpecular(const float* rgba);
    const float* GetAmbient() const { return m_ambient; }
    const float* GetDiffuse() const { return m_diffuse; }
    const float* GetSpecular() const { return m_specular; }
    void SetAmbientIntensity(float x);
    void SetDiffuseIntensity(float x);
    void SetSpecularIntensity(float x);
    void SetPosition(const XJVector& p);
    const XJVector& GetPosition() const { return m_position; }
    void SetSpotDirection(const XJVector& d);
    const XJVector& GetSpotDirection() const { return m_direction; }
    void SetSpotExponent(float v);
    float GetSpotExponent() const { return m_spotExponent; }
    void SetSpotCutoff(float v);
    float GetSpotCutoff() const { return m_spotCutoff; }
    void SetConstantAttenuation(float v);
    void SetLinearAttenuation(float v);
    void SetQuadraticAttenuation(float v);
    void SetFixedToModel(bool on);
    bool IsFixedToModel() const { return m_bFixedToModel; }
    // Does not mark the source changed.
    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetChanged(bool on) { m_bChanged = on; }
    bool IsChanged() const { return m_bChanged; }

    // Sends the source to GL_LIGHT0 + index.
    void Apply(int index, bool geometry, bool colors) const;

  private:
    void SetFloat(float& field, float v);
    void SetColor(float* field, const float* rgba);
    void SetVector(XJVector& field, const XJVector& v);

    int m_type;
    float m_ambient[4];
    float m_diffuse[4];
    float m_specular[4];
    XJVector m_position;
    XJVector m_direction;
    float m_spotExponent;
    float m_spotCutoff;
    float m_constantAttenuation;
    float m_linearAttenuation;
    float m_quadraticAttenuation;
    bool m_bFixedToModel;
    bool m_bEnabled;
    bool m_bChanged;
};

class XJOpenGLLighting : public XJObject
{
  public:
    enum
    {
        kNumLightSources = 7
    };

    XJOpenGLLighting();
    ~XJOpenGLLighting() override;

    XJOpenGLLighting(const XJOpenGLLighting&) = delete;
    XJOpenGLLighting& operator=(const XJOpenGLLighting&) = delete;

    int GetNumLightSources() const { return m_numLightSources; }
    // The caller keeps the index in 0..6.
    XJOpenGLLightSource& GetLightSource(int index) { return m_sources[index]; }
    const XJOpenGLLightSource& GetLightSource(int index) const { return m_sources[index]; }
    // Index -1 switches every source; other indices outside 0..6 nothing.
    void SetLightEnabled(int index, bool on);
    bool IsLightEnabled(int index) const;
    void SetTwoSided(bool on);
    bool GetTwoSided() const { return m_bTwoSided; }
    void SetLocalViewer(bool on);
    bool GetLocalViewer() const { return m_bLocalViewer; }
    void SetGlobalAmbient(const float* rgba);
    const float* GetGlobalAmbient() const { return m_globalAmbient; }
    void SetChanged(bool on) { m_bChanged = on; }
    bool IsChanged() const { return m_bChanged; }

    // The light model and the enables of GL_LIGHT0..6.
    void Apply(XJDrawContext* drawContext);
    // The enabled sources whose fixed-to-model flag equals the group.
    void ApplyLightSources(XJDrawContext* drawContext, bool fixedToModel);

  private:
    void InitLightSources();

    int m_numLightSources;
    XJOpenGLLightSource m_sources[kNumLightSources];
    bool m_bTwoSided;
    bool m_bLocalViewer;
    float m_globalAmbient[4];
    bool m_bChanged;
};

#endif
