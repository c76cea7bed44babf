// Drawing and picking of computed particle traces: lines, points, vectors,
// tails and timelines through the fixed pipeline, tubes and ribbons from
// their tessellated rings, and spheres, cylinders and comets as GLSL
// impostors.
#ifndef XJOPARTICLETRACEDRAW_H
#define XJOPARTICLETRACEDRAW_H

#include "XJOContextObject.h"
#include "XJOGeometryMath.h"

#include <vector>

class XJColorLegend;
class XJDisplayParticleTrace;
class XJDrawContext;
class XJParticleTraceAttributes;
class XJPickResult;
class XJRaySpecification;
class XJRenderContext;
class XJShaderProgramINPArray;
class XJVectorSettings;

// What the frame set knows about the picture a trace is drawn into.
struct XJParticleTraceDrawInfo
{
    XJParticleTraceDrawInfo();

    float m_fCurrentTime;
    bool m_bCurrentFrame;
    bool m_bUseShaderCylinders;
    int m_iNumImages;
    int m_iCurrentImage;
    float m_fTimeMin; // union of the time ranges of the frame's traces
    float m_fTimeMax;
    bool m_bParticleAnimation;
    int m_iNumAnimationFrames;
    const XJColorLegend* m_pColorLegend;      // not owned, may be null
    const XJVectorSettings* m_pVectorSettings; // not owned, may be null
    // The frame set's display list that binds the legend's texture, -1 for
    // none: fringe impostors read their colours from it.
    int m_iLegendTextureList;
};

// The direction-arrow texture of one draw context.
class XJParticleTraceTextureContext : public XJContextObject
{
  public:
    enum
    {
        kKey = 1234
    };
    XJParticleTraceTextureContext();
    ~XJParticleTraceTextureContext() override;

    // Binds the arrow texture on texture unit 1 (made on first use) and
    // leaves unit 0 active.
    bool BindArrowTexture(XJRenderContext* renderContext);
    void Release(XJRenderContext* renderContext) override;
    int GetTypeId() override;
    static int GetClassTypeId();
    unsigned int GetTextureName() const { return m_texture; }

  private:
    unsigned int m_texture;
};

// Program ids: spheres 10010 + mod, cylinders 10020 + mod, comets
// 10030 + mod; mod bits 1 halo, 2 fringe colours, 4 radius mapping.
enum
{
    kXJParticleSphereProgram = 10010,
    kXJParticleCylinderProgram = 10020,
    kXJParticleCometProgram = 10030
};

class XJParticleTraceDrawer
{
  public:
    // Draws the trace into the current draw context.
    static void Draw(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                     const XJParticleTraceAttributes& a, const XJParticleTraceDrawInfo& info);
    static void DrawTrace(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                          const XJParticleTraceAttributes& a, const XJParticleTraceDrawInfo& info,
                          int timeIndex);
    // With textured, the legend's texture is bound and each vertex takes its
    // texture coordinate instead of a colour.
    static void DrawLines(const XJDisplayParticleTrace& trace, int first, int last, bool fringe,
                          const XJColorLegend* legend, bool textured = false);
    static void DrawPoints(const XJDisplayParticleTrace& trace, int first, int last, bool fringe,
                           const XJColorLegend* legend);
    static void DrawVectors(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                            const XJParticleTraceAttributes& a, int first, int last,
                            const XJVectorSettings* settings, const XJColorLegend* legend);
    static void DrawTail(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                         const XJParticleTraceAttributes& a, int timeIndex,
                         const XJColorLegend* legend, const XJVectorSettings* settings,
                         float time);
    static void DrawTimelinePoints(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                   const XJParticleTraceAttributes& a,
                                   const XJParticleTraceDrawInfo& info, int timeIndex);
    static void DrawShaderSpheres(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                  const XJParticleTraceAttributes& a,
                                  const XJParticleTraceDrawInfo& info, int timeIndex);
    static void DrawShaderCylinders(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                    const XJParticleTraceAttributes& a,
                                    const XJParticleTraceDrawInfo& info, int timeIndex);
    static void DrawComets(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                           const XJParticleTraceAttributes& a,
                           const XJParticleTraceDrawInfo& info, int timeIndex);

    // The impostor program of the attributes made, assembled and in use;
    // false when there is none or it cannot be assembled.
    static bool PrepareShaderProgram(XJDrawContext* dc, const XJParticleTraceAttributes& a,
                                     const XJColorLegend* legend, int* programID);
    // Ends every particle-trace program in use on the draw context's
    // render context.
    static void EndShaderPrograms(XJDrawContext* dc);
    static bool IsParticleProgramID(int id);

    // The first segment (j, j + 1) that the ray passes within the feature
    // radius, up to the current point of an incremental trace: one item of
    // part type 99 with item index j, the hit point and the ray distance.
    static bool Pick(const XJDisplayParticleTrace& trace, const XJParticleTraceAttributes& a,
                     const XJRaySpecification& ray, XJPickResult& result, float currentTime,
                     float sceneSize);

    // The samples at regular times of spheres, comets (spheres true) or
    // timeline points, as times on the trace.
    static void GetTimelineTimes(const XJDisplayParticleTrace& trace,
                                 const XJParticleTraceAttributes& a,
                                 const XJParticleTraceDrawInfo& info, int timeIndex, bool spheres,
                                 std::vector<float>& times);
    // The trace position at time t (linear between the two points whose
    // times enclose it) and the index of the earlier point; false outside.
    static bool PositionAtTime(const XJDisplayParticleTrace& trace, float t, XJVector* position,
                               int* earlier);
};

#endif
