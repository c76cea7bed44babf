// Walking over the polygon surface of a display part: XJIFSTraverser steps
// from a start point towards a target, node to node along polygon edges or
// straight across polygons from edge to edge, and records every point it
// passes with the node, edge, polygons and elements there. Two walkers, one
// from each end, meeting in the middle make one stretch of a surface path.
//
// The free functions are the small geometric tests the walk relies on.
#ifndef XJOSURFACEPATH_H
#define XJOSURFACEPATH_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOPick.h"
#include "XJOTemplateArray.h"
#include "XJOVectorArrays.h"

#include <cstdint>
#include <functional>
#include <vector>

// A walker's own codes: they stay on the walker and reach the user only
// through the path's codes below.
constexpr int kErrWalkNoAdjacency = 94000; // no polygon around the node
constexpr int kErrWalkStalled = 94001;     // caught next to a node
constexpr int kErrWalkCycle = 94002;       // going back and forth
constexpr int kErrWalkNoEdge = 94003;      // no edge or node to go on by

// The path's codes, each with its own text for the user.
constexpr int kErrPathUnspecified = 97000;
constexpr int kErrPathConstruction = 97001;
constexpr int kErrPathComplexSurface = 97002;
constexpr int kErrPathDistortedSurface = 97003;
constexpr int kErrPathTooFewWayPoints = 97004;
constexpr int kErrPathUnsuitableSelection = 97005;
constexpr int kErrPathNoConnectivity = 97006;
constexpr int kErrPathGapTooLarge = 97007;
// A way point that cannot be found again in the frames there are now: its
// item is not in the model, its derived object was deleted, or it is hidden.
constexpr int kErrPathWayPointGone = 97008;
constexpr int kErrPathObjectGone = 97009;
constexpr int kErrPathWayPointHidden = 97010;

class XJDataInterface;
class XJDisplayCutPlane;
class XJDisplayCutSurface;
class XJDisplayIsoSurface;
class XJFEMQuerySpec;
class XJPart;
class XJPartIFS;

// True when every coordinate of b is within tolerance times |that
// coordinate of a| of a's (in double): relative to a, so a zero coordinate
// of a must be matched exactly.
bool XJPointsNearlyEqual(const XJVector& a, const XJVector& b, double tolerance);
bool XJNearlyEqual(float a, float b, double tolerance);
// Closest points of the lines p + s d and q + t e (unit directions): false
// when they are parallel (1 - (d.e)^2 below 1e-6). Either output may be null.
bool XJClosestLinePoints(const XJVector& p, const XJVector& d, const XJVector& q, const XJVector& e,
                         float* s, float* t);
// v becomes its projection onto the plane of normal n, keeping its length
// along the projected direction; false (v unchanged) when v is within
// tolerance of the normal's direction.
bool XJProjectOntoPlane(XJVector& v, const XJVector& n, float tolerance);

// Where the straight direction leaves a polygon through one of its edges.
struct XJEdgeCrossing
{
    int node1;
    int node2;
    float point[3];
    float score;

    XJEdgeCrossing() { Reset(); }
    void Reset()
    {
        node1 = node2 = -1;
        point[0] = point[1] = point[2] = 1e8f;
        score = -3.4028235e38f;
    }
};

class XJIFSTraverser : public XJErrorBase
{
  public:
    // Step results.
    enum
    {
        kArrived = 0,
        kMoved = 1,
        kFailed = 2
    };

    // startPolygon: the polygon the start point lies in, -1 when it lies at
    // the start node or on an edge. Positions are in the part's transformed
    // space.
    XJIFSTraverser(XJPart* part, int startNode, int startPolygon, const XJVector& start,
                   const XJVector& target, bool reverse);
    ~XJIFSTraverser() override;
    XJIFSTraverser(const XJIFSTraverser&) = delete;
    XJIFSTraverser& operator=(const XJIFSTraverser&) = delete;

    // kMoved, kArrived (the final point recorded) or kFailed (error held).
    int TraverseStep();
    int AcceptAlignedEdge(int neighbour);
    int AcceptEdgePiercing(const XJEdgeCrossing& crossing);
    void UpdateDirection();
    void SetTarget(const XJVector& target);
    bool RecordPoint();
    bool CollectAdjacency();
    // Index into the neighbours, or -1.
    int FindAlignedEdge();
    XJEdgeCrossing FindPiercedEdge();
    // The first edge of the polygon (corners k, k + 1) that the in-plane
    // direction leaves through from position, other than the excluded edge
    // (node indices, either order); its crossing point and corners.
    bool FindPolygonExit(const XJVector& position, const XJVector& direction, const int* nodes,
                         int count, const int excluded[2], XJVector& point, int& corner1,
                         int& corner2) const;
    // Strips the points of a detected cycle or stall; the error stays.
    void RemoveCycle();

    // -- the record ------------------------------------------------------------
    int GetNumPoints() const { return m_points.GetNumItems(); }
    bool IsNodePoint(int i) const;
    bool IsEdgePoint(int i) const;
    void PopPoint();
    void ClearRecord();
    bool Reverse();
    bool AppendRecord(const XJIFSTraverser& other);
    bool ReserveRecord(int n);
    float GetPathLength() const;
    // p itself when the part is not transformed, else scratch set to p
    // transformed.
    const XJVector& TransformPoint(const XJVector& p, XJVector& scratch) const;

    // Read by the path and the value gathering.
    XJVectorArray m_points;
    XJIntArray m_edges; // two per point
    XJIntArray m_nodes;
    XJIntArray m_faceCounts;
    XJIntArray m_faces;
    XJIntArray m_elements; // per entry of m_faces
    XJIntArray m_faceOffsets;
    XJPart* m_pPart; // not owned
    bool m_bReverse;

    // -- state, for the path and tests -------------------------------------------
    const XJVector& GetPosition() const { return m_position; }
    const XJVector& GetTarget() const { return m_target; }
    const XJVector& GetDirection() const { return m_direction; }
    int GetCurrentNode() const { return m_iCurrentNode; }
    int GetPreviousNode() const { return m_iPreviousNode; }
    bool IsAtNode() const { return m_bAtNode; }
    int GetCycleCount() const { return m_iCycleCount; }
    int GetStallCount() const { return m_iStallCount; }
    const XJIntArray& GetNeighbours() const { return m_neighbours; }
    const XJIntArray& GetNodeFaces() const { return m_nodeFaces; }

  private:
    int GetPartID() const;
    // Node position as stored, and transformed.
    const XJVector& Stored(int node) const { return m_pCoordinates[node]; }
    XJVector Placed(int node) const;
    bool IsValidNode(int node) const { return node >= 0 && node < m_iNumNodes; }
    // The polygon's nodes and count; 0 when it has an invalid node.
    int PolygonNodes(int polygon, const int*& nodes) const;
    XJVector PolygonNormal(int polygon) const;
    // Appends the polygons of the current edge to m_faces; their count.
    int AddEdgeFaces(bool record, XJIntArray* faces) const;
    bool AppendFace(int polygon);
    // The cycle check of a step to node; false after raising kErrWalkCycle.
    bool CheckCycle(int node, const XJEdgeCrossing* crossing);

    const XJPartIFS* m_pFaceSet;
    const XJVector* m_pCoordinates;
    int m_iNumNodes;
    bool m_bTransformed;
    XJMatrix4 m_transformation;
    XJVector m_start;
    XJVector m_target;
    XJVector m_direction;
    XJIntArray m_neighbours;
    XJIntArray m_nodeFaces;
    XJIntArray m_neighbourFaces;
    XJVector m_position;
    int m_iCurrentNode;
    int m_iPreviousNode;
    int m_aiCurrentEdge[2];
    int m_iCurrentFace;
    bool m_bAtNode;
    int m_iCycleCount;
    int m_iStallCount;
    int m_iStepBudget;
};

// One node, element or element node of a part whose value is asked for.
struct XJItemIDRecord
{
    XJIntPair part;  // (index, ID); built here with index -1
    XJIntPair item;  // (index, ID)
    uint8_t subItem; // node position in the element; 255 none

    XJItemIDRecord() : subItem(255) {}
    // The part index and the item ID are not compared.
    bool IsSameItem(const XJItemIDRecord& other) const
    {
        return part.second == other.part.second && item.first == other.item.first &&
               subItem == other.subItem;
    }
};

// SetAt grows the array to the index first.
class XJItemIDRecordArray : public XJOArray<XJItemIDRecord>
{
};

// Wachspress weights of a point in a polygon of the part (corners placed by
// the part's matrix), one per corner, summing to 1; all 0 when the sum of
// the raw weights is not above 1e-30. False when the polygon cannot be read.
bool XJComputeFaceWeights(const XJVector& point, const XJPart& part, int polygon,
                          XJFloatArray& weights);

// A path over the part surfaces of a frame through an ordered list of way
// points (selected nodes, polygons, elements, element nodes or 3D points):
// the walkers of each pair of consecutive way points joined into one
// polyline, which can be resampled at equal distances.
//
// The frames a path was walked on are made again by many actions (a new
// state, an animation, a reload, a derived object, a set's visibility) and
// their parts go with them. So the path keeps its frame set by a handle
// and its way points by indices and ids, and its walkers' parts only
// together with the parts stamps of the frames they lie in: every use
// first sets the path up again on the frames there are now when those
// changed (Refresh), and a path whose way points no longer resolve is
// emptied and holds the error saying so.
class XJSurfacePath : public XJErrorBase
{
  public:
    XJSurfacePath();
    ~XJSurfacePath() override;
    XJSurfacePath(const XJSurfacePath&) = delete;
    XJSurfacePath& operator=(const XJSurfacePath&) = delete;

    void Reset();
    // Stores the way points and, with compute, computes the path. On
    // failure the error is held and no path is left.
    bool SetupFromSelection(XJFrameSet* frameSet, int selectionType,
                            const XJOArray<XJSelectItem>& items, bool compute);
    bool ComputePath();
    // True when the path was walked on the frames the frame set has now
    // (the same frames at the way points' places, their parts untouched).
    bool IsCurrent() const;
    // Walks the path again from the stored way points when it is not
    // current; false, with no path and the error held, when that fails or
    // the frame set is gone. A path never set up stays as it is (false);
    // one whose walkers were all handed in by AddTraverser is used as it is.
    bool Refresh();
    // Null once the frame set the path was set up in is destroyed.
    XJFrameSet* GetFrameSet() const { return m_frameSet.Get(); }
    // How a way point on a model part finds its part again in a frame made
    // anew: the slot of the frame's part it lies on now, kPartGone when its
    // part is not there, kPartByID to leave it to the path (the part of the
    // way point's part id). The owner of the path knows more of the parts
    // (the names their file gives them) than the frame does.
    enum
    {
        kPartGone = -1,
        kPartByID = -2
    };
    using PartFinder =
        std::function<int(const XJFrame& frame, int wayPoint, const XJSelectItem& item)>;
    void SetPartFinder(PartFinder finder) { m_partFinder = std::move(finder); }
    // False when unchanged; else stored and the samples recomputed.
    bool SetSamplingEnabled(bool enabled);
    bool SetNumSamples(int n);
    // Sets the path up again from the stored way points when changed.
    bool SetUseIntersectionPoints(bool use);
    bool GetUseIntersectionPoints() const { return m_bUseIntersectionPoints; }
    bool GetSamplingEnabled() const { return m_bSamplingEnabled; }
    int GetNumSamples() const { return m_iNumSamples; }
    int GetSelectionType() const { return m_iSelectionType; }
    void UpdateSamples();
    void ResamplePath();
    void DeleteTraversers();
    // Keeps the traverser when it recorded a point; else deletes it and
    // nulls the pointer.
    bool AddTraverser(XJIFSTraverser*& traverser);
    static XJPart* ResolveSelectItemPart(const XJSelectItem& item, const XJFrameSet* frameSet);

    const XJVectorArray& GetPathPoints() const { return m_pathPoints; }
    // Where the path meets each way point, in path order; empty without a
    // path.
    const XJVectorArray& GetWayPointPositions() const { return m_wayPointPositions; }
    const XJVectorArray& GetSamplePoints() const { return m_samplePoints; }
    const XJIntArray& GetSampleTraversers() const { return m_sampleTraversers; }
    const XJIntArray& GetSamplePointIndices() const { return m_samplePointIndices; }
    const XJFloatArray& GetSampleParameters() const { return m_sampleParameters; }
    double GetSampleSpacing() const { return m_dSampleSpacing; }
    int GetNumTraversers() const { return m_traversers.GetNumItems(); }
    const XJIFSTraverser* GetTraverser(int i) const { return m_traversers[i]; }

    // -- values along the path ---------------------------------------------------
    // Distances from the path's start and the values of the scalar result
    // at the samples (sampling on) or at the path points.
    bool GetScalarsOnPath(const XJResultID& result, int stateID, XJFloatArray& distances,
                          XJFloatArray& values);
    // Appends to the two arrays.
    bool InterpolateScalarsOnPath(const XJResultID& result, int stateID, XJFloatArray& distances,
                                  XJFloatArray& values);
    // Empties and fills the two arrays.
    bool InterpolateScalarsOnSamples(const XJResultID& result, int stateID, XJFloatArray& distances,
                                     XJFloatArray& values);
    // Values of a derived part's items: node values of the part's own
    // scalar result when it is the one asked for, else of a temporary part
    // made again by the part's owner with the asked result mapped.
    bool QueryScalarsHelper(const XJPart& part, const XJItemIDRecordArray& items,
                            XJFEMQuerySpec& spec, XJFloatArray& values);
    // One query of the distinct items; a value per given item.
    static bool QueryInterfaceValues(XJDataInterface* dataInterface,
                                     const XJItemIDRecordArray& items, XJFEMQuerySpec& spec,
                                     XJFloatArray& values);

    // The derived object of the part's frame whose part list holds the
    // part, in the frame's order, and the part's index there; null when
    // none.
    static XJDisplayCutPlane* FindOwnerCutPlane(const XJPart& part, int* index);
    static XJDisplayIsoSurface* FindOwnerIsoSurface(const XJPart& part, int* index);
    static XJDisplayCutSurface* FindOwnerCutSurface(const XJPart& part, int* index);

  private:
    // A new part (owned by the caller) like the derived part but mapping
    // the asked result, on the part's frame; null when none can be made.
    static XJPart* MakeTemporaryPart(const XJPart& part, const XJResultID& result);
    // False after raising kErrPathNoConnectivity when a walked part has a data part without
    // elements.
    bool RequireConnectivity();
    // The walk of one pair of way points; false after raising the error.
    bool ComputePair(int i);
    // Brings the derived objects the way points lie on up to date in their
    // frames, with the frame set's records.
    void UpdateDerivedObjects(XJFrameSet& frameSet);
    // Each way point found again in its frame: on a model part by the part
    // and item ids it was picked with, on a derived object by the object's
    // id. False after raising the error naming the first one not there.
    bool FindWayPointsAgain(const XJFrameSet& frameSet);
    void ClearPath();
    // Records the stamps of the frames the way points lie in.
    void StampFrames();
    // The two evaluations on a path known to be current.
    bool ValuesOnPath(const XJResultID& result, int stateID, XJFloatArray& distances,
                      XJFloatArray& values);
    bool ValuesOnSamples(const XJResultID& result, int stateID, XJFloatArray& distances,
                         XJFloatArray& values);
    bool AddSample(const XJVector& point, int traverser, int pointIndex, float parameter);

    bool m_bUseIntersectionPoints;
    bool m_bSamplingEnabled;
    int m_iNumSamples;
    double m_dSampleSpacing;
    int m_iSelectionType;
    XJOArray<XJSelectItem> m_wayPoints;
    XJVectorArray m_pathPoints;
    XJVectorArray m_wayPointPositions;
    XJFrameSetHandle m_frameSet;
    // Per way point, the parts stamp of its frame when the path was walked;
    // empty without a path. A path over a derived part is never taken as
    // current: its owner makes its parts again without a stamp.
    std::vector<uint64_t> m_frameStamps;
    bool m_bOnDerivedParts;
    XJVectorArray m_samplePoints;
    XJIntArray m_sampleTraversers;
    XJIntArray m_samplePointIndices;
    XJFloatArray m_sampleParameters;
    XJOArray<XJIFSTraverser*> m_traversers; // owned
    PartFinder m_partFinder;
};

#endif
