// Tracing methods: how a particle moves through the elements of one part,
// one step at a time. The massless methods run straight through an element
// or in fixed steps inside it; the mass method integrates fluid drag and
// gravity with a fixed time step. A method keeps no state between steps:
// everything lives in the particle state and the part data of one call, so
// one method object can serve several traces on several threads at once.
#ifndef XJOPARTICLETRACE_H
#define XJOPARTICLETRACE_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOValueTypes.h"

#include <cstdint>
#include <vector>

class XJDataFEMElements;
class XJNodes;
class XJParticleTrace;
class XJPart;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJResultIDArray;

// The state of a particle between steps.
class XJParticleState
{
  public:
    // Status codes.
    enum
    {
        kMoving = 0,
        kLeftPart = 1,
        kLeftModel = 2,
        kStopped = 3,
        kLost = 4
    };

    XJParticleState();

    // Start position and the three result IDs of the trace.
    void SetFromParticleTrace(const XJParticleTrace& trace);
    void InitFromTrace(const XJParticleTrace& trace) { SetFromParticleTrace(trace); }
    void SetLocation(int part, int element, int face)
    {
        partIndex = part;
        elementIndex = element;
        faceIndex = face;
    }
    void SetTimeAndStatus(int aStatus, float aTime)
    {
        status = aStatus;
        time = aTime;
    }
    void SetTime(int aStatus, float aTime) { SetTimeAndStatus(aStatus, aTime); }

    XJVector position;
    float time;
    int status;
    XJResultID traceVectorID;
    XJResultID mappedScalarID;
    XJResultID mappedVectorID;
    int partIndex;
    int elementIndex;
    // The element's local face the particle lies on; -1 inside.
    int faceIndex;
    XJVector velocity;
    float mappedScalar;
    XJVector mappedVector;
    XJVector extra;
};

// What a method needs of one part, gathered once per part passage. Arrays
// are borrowed from the part and its results (or from the caller, which may
// replace the velocity field for the passage).
class XJParticlePartData
{
  public:
    XJParticlePartData() { Clear(); }
    void Clear();
    bool IsComplete() const { return part && elements && nodes && coordinates && traceVectors; }

    const XJPart* part;
    const XJDataFEMElements* elements;
    const XJNodes* nodes;
    const XJVector* coordinates;
    const XJVector* traceVectors;
    const float* mappedScalars;
    const XJVector* mappedVectors;
    const float* fluidDensity;
    const float* fluidViscosity;
    // Node count the arrays above hold (every element node is checked
    // against it before use).
    int numNodes;
    void* spareA[10];
    void* spareB[10];
};

class XJParticleTraceMethod : public XJRefCountClass
{
  public:
    enum
    {
        kMaxInterpolationNodes = 20
    };

    XJParticleTraceMethod();
    ~XJParticleTraceMethod() override;

    int GetType() const { return m_iType; }

    virtual int GetRequiredScalarResultIDs(XJResultIDArray& ids) const;
    virtual int GetRequiredVectorResultIDs(XJResultIDArray& ids) const;
    virtual bool PreparePartData(const XJPart* part, const XJParticleState& start,
                                 XJParticlePartData& data) const;
    virtual bool Step(const XJParticlePartData& data, bool backward, const XJParticleState& current,
                      XJParticleState& next) const = 0;
    virtual float GetMappedScalar(const XJParticlePartData& data,
                                  const XJParticleState& state) const = 0;
    virtual XJVector GetMappedVector(const XJParticlePartData& data,
                                     const XJParticleState& state) const = 0;
    virtual XJVector GetOrientationVector(const XJParticlePartData& data,
                                          const XJParticleState& state) const = 0;
    virtual XJParticleTraceMethod* Clone() const = 0;
    virtual void Copy(const XJParticleTraceMethod& other) = 0;
    virtual bool IsEqual(const XJParticleTraceMethod& other) const;
    virtual bool ApplyPropertyGroup(const XJPropertyGroup& group);
    virtual bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const;
    virtual void Reset(int) {}

    // The part passage begins: false when the method cannot trace in it.
    bool BeginPart(const XJPart* part, const XJParticleState& start, XJParticlePartData& data) const
    {
        return PreparePartData(part, start, data);
    }
    // The velocity recorded with a trace point: the field at the point (the
    // mass particle's own velocity for that method).
    virtual XJVector GetVelocity(const XJParticlePartData& data,
                                 const XJParticleState& state) const;

    // Nodes to interpolate from at the state: its face's nodes when it lies
    // on one and the method interpolates on faces, else the element's.
    // The count; 0 when the element or its nodes cannot be used.
    int GetInterpolationNodes(const XJParticlePartData& data, const XJParticleState& state,
                              int* nodes) const;

  protected:
    explicit XJParticleTraceMethod(int type, const char* className);
    virtual bool InterpolateOnFaces() const { return false; }
    virtual int GetInterpolationNorm() const { return 1; }

    int m_iType;
};

class XJBasicParticle : public XJParticleTraceMethod
{
  public:
    XJBasicParticle();

    bool Step(const XJParticlePartData& data, bool backward, const XJParticleState& current,
              XJParticleState& next) const override;
    float GetMappedScalar(const XJParticlePartData& data,
                          const XJParticleState& state) const override;
    XJVector GetMappedVector(const XJParticlePartData& data,
                             const XJParticleState& state) const override;
    XJVector GetOrientationVector(const XJParticlePartData& data,
                                  const XJParticleState& state) const override;
    XJParticleTraceMethod* Clone() const override;
    void Copy(const XJParticleTraceMethod& other) override;
    bool IsEqual(const XJParticleTraceMethod& other) const override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const override;
    // Moves the particle along the unit direction to where it leaves or
    // stops in its element; status 4 when there is nowhere to go.
    virtual bool MoveThroughElement(const XJParticlePartData& data, const XJVector& direction,
                                    const XJParticleState& current, XJParticleState& next) const;

    int GetInterpolationNorm() const override { return m_iNorm; }
    void SetInterpolationNorm(int norm) { m_iNorm = norm; }
    bool GetSurfaceOnly() const { return m_bSurfaceOnly; }
    void SetSurfaceOnly(bool on) { m_bSurfaceOnly = on; }

    // -- element geometry shared by the methods ------------------------------------
    // The first face (other than the entry face) the ray leaves the element
    // through; false when there is none.
    static bool FindExitFace(const XJParticlePartData& data, int element, int entryFace,
                             const XJVector& origin, const XJVector& direction, int* exitFace,
                             XJVector* exitPoint);
    // Where a particle on a face continues along the direction; both -1
    // when nothing fits.
    static void ChooseElementAtFace(const XJParticlePartData& data, const XJParticleState& state,
                                    const XJVector& direction, int* element, int* face);
    // Into the neighbour across the state's face; status 1 when there is
    // none (the element stays the one left).
    static void CrossFace(const XJParticlePartData& data, XJParticleState& state);
    // Outward unit normal of a face of an element; false for a degenerate face.
    static bool GetFaceNormal(const XJParticlePartData& data, int element, int face,
                              XJVector* normal);

  protected:
    XJBasicParticle(int type, const char* className);
    bool InterpolateOnFaces() const override { return m_bSurfaceOnly; }
    // Mapped results interpolated at the next state; false when its nodes
    // cannot be used.
    bool SampleMapped(const XJParticlePartData& data, XJParticleState& next) const;

    int m_iNorm;
    bool m_bSurfaceOnly;
};

class XJElementStepParticle : public XJBasicParticle
{
  public:
    XJElementStepParticle();

    bool MoveThroughElement(const XJParticlePartData& data, const XJVector& direction,
                            const XJParticleState& current, XJParticleState& next) const override;
    XJParticleTraceMethod* Clone() const override;
    void Copy(const XJParticleTraceMethod& other) override;
    bool IsEqual(const XJParticleTraceMethod& other) const override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const override;

    int GetStepsPerElement() const { return m_iStepsPerElement; }
    void SetStepsPerElement(int steps) { m_iStepsPerElement = steps; }

  private:
    int m_iStepsPerElement;
};

class XJMassParticle : public XJBasicParticle
{
  public:
    XJMassParticle();

    int GetRequiredScalarResultIDs(XJResultIDArray& ids) const override;
    bool PreparePartData(const XJPart* part, const XJParticleState& start,
                         XJParticlePartData& data) const override;
    bool Step(const XJParticlePartData& data, bool backward, const XJParticleState& current,
              XJParticleState& next) const override;
    XJParticleTraceMethod* Clone() const override;
    void Copy(const XJParticleTraceMethod& other) override;
    bool IsEqual(const XJParticleTraceMethod& other) const override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const override;

    XJVector GetVelocity(const XJParticlePartData& data,
                         const XJParticleState& state) const override;
    virtual bool IsValid() const;
    virtual XJVector ComputeDragForce(const XJParticleState& state, const XJVector& fluidVelocity,
                                      float fluidDensity, float fluidViscosity) const;
    virtual float ComputeDragCoefficient(float reynolds) const;
    virtual XJVector ComputeGravityForce(float fluidDensity) const;

    void SetDensityAndRadius(float density, float radius);
    float GetTimeStep() const { return m_fTimeStep; }
    void SetTimeStep(float step) { m_fTimeStep = step; }
    float GetDensity() const { return m_fDensity; }
    float GetRadius() const { return m_fRadius; }
    float GetVolume() const { return m_fVolume; }
    float GetArea() const { return m_fArea; }
    float GetMass() const { return m_fMass; }
    const XJResultID& GetFluidDensityID() const { return m_fluidDensityID; }
    void SetFluidDensityID(const XJResultID& id) { m_fluidDensityID = id; }
    const XJResultID& GetFluidViscosityID() const { return m_fluidViscosityID; }
    void SetFluidViscosityID(const XJResultID& id) { m_fluidViscosityID = id; }
    const XJVector& GetGravity() const { return m_gravity; }
    void SetGravity(const XJVector& g) { m_gravity = g; }

  protected:
    bool StepWithForces(const XJParticlePartData& data, const XJParticleState& current,
                        XJParticleState& next) const;

  private:
    void DeriveSizes();

    float m_fTimeStep;
    float m_fDensity;
    float m_fRadius;
    float m_fVolume;
    float m_fArea;
    float m_fMass;
    XJResultID m_fluidDensityID;
    XJResultID m_fluidViscosityID;
    XJVector m_gravity;
};

class XJColorLegend;
class XJDrawContext;
class XJParticleTraceAttributes;

// Tubes and ribbons of a trace: one ring of vertices per point, joined to
// the previous ring by quads.
class XJDisplayParticleTraceGeometry
{
  public:
    XJDisplayParticleTraceGeometry();

    // With fewer than two points the geometry stays empty and succeeds.
    bool Create(const XJParticleTraceAttributes& attributes, const XJVector* points, int numPoints,
                const XJVector* orientations, const XJColorLegend* legend,
                const uint16_t* colorIndices, float radius, const XJVector* referenceUp);
    void Free();
    // Lit quads of the rings of points first..last, then their end caps;
    // nothing for fewer than two points.
    void Draw(XJDrawContext* dc, int first, int last, const XJColor& color, bool fringe,
              const XJColorLegend* legend) const;
    void DrawEndCaps(int first, int last, bool textured) const;
    int GetNumRings() const { return m_iRingSize > 0 ? int(m_vertices.size()) / m_iRingSize : 0; }
    int GetNumQuads() const { return int(m_indices.size()) / 4; }

    // One tube ring around the point between two directions.
    static void MakeTubeRing(const XJVector& point, const XJVector& previous,
                             const XJVector& direction, const XJVector& up, float radius,
                             int ringSize, XJVector* vertices, XJVector* normals);
    // b = normalize(previous + direction), or (0, 0, 1) when they cancel.
    static XJVector Bisector(const XJVector& previous, const XJVector& direction);

    int m_iRingSize;
    int m_iQuadsPerSegment;
    std::vector<XJVector> m_vertices;
    std::vector<XJVector> m_normals;
    std::vector<int> m_lastIndex;
    std::vector<int> m_firstVertex;
    std::vector<float> m_texCoords;
    std::vector<int> m_indices;
    int m_iDrawStyle;
    float m_fRadius;
};

// -- pure pieces of trace drawing -------------------------------------------------
// The 64 x 64 luminance texels of the direction arrow, row after row: six
// nested triangles pointing along the rows, brightest inside.
void XJParticleTraceMakeArrowTexels(uint8_t* texels);
// The regular samples over [tmin, tmax] that a timeline draws: sample s
// lies at tmin + s * (tmax - tmin) / (n - 1); sampling stops at the first
// sample after stopTime; a sample is drawn when it is the last one or
// (s - offset) is a multiple of the emit period. Appends the drawn times.
int XJParticleTraceTimelineSamples(float tmin, float tmax, int n, int emitPeriod, int offset,
                                   float stopTime, std::vector<float>& times);
// Alpha and width factor of a comet-tail point at pointTime, for a head at
// headTime and a tail that starts at tailStart.
void XJParticleTraceCometTail(float headTime, float pointTime, float tailStart, float cometLength,
                              float minWidth, float maxWidth, float* alpha, float* width);

#endif
