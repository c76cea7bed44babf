/*
 * Gives scene primitives their default behaviour and keeps them in a manager that owns, numbers,
 * names, selects, draws and picks them. Added primitives belong to the manager, which deletes them
 * on removal and in its destructor. Drawing and picking pass over hidden primitives and call the
 * virtual methods of the rest; the base versions report no bounds and no hit and count as in view.
 * The two ray tests at the end work on a single point or segment.
 */
#include "XJOPrimitives.h"

#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJOPartitionerPlanes.h"
#include "XJOProperties.h"
#include "XJORayTests.h"

#include <cmath>
#include <cstring>

XJPrimitive::XJPrimitive(const char* className)
    : XJObject(className), m_iID(-1), m_iCategory(0), m_bVisible(true), m_bSelected(false),
      m_color(255, 255, 255)
{
}

XJPrimitive::~XJPrimitive() = default;

// A false result means that there is no box; out is reset even so, so the caller does not go on
// with an old one.
bool XJPrimitive::GetBoundingBox(XJBoundingBox* out) const
{
    if (out)
        out->Reset();
    return false;
}

void XJPrimitive::Update(XJFrameSet*) {}

// Puts the outputs into the state that means no hit. Each pointer may be null if the caller has no
// use for that output.
void XJPrimitive::ClearPickOutputs(XJPropertyGroup* details, XJVector* point, float* distance)
{
    if (details)
    {
        details->RemoveAllSubGroups();
        details->RemoveAllValues();
    }
    if (point)
        point->SetUndefined();
    if (distance)
        *distance = 1e30f;
}

bool XJPrimitive::Pick(const XJRaySpecification&, XJPropertyGroup* details, XJVector* point,
                       float* distance)
{
    ClearPickOutputs(details, point, distance);
    return false;
}

bool XJPrimitive::IsInView(const XJVector&, const XJVector&, const XJPartitionerPlanes&, XJView*)
{
    return true;
}

// The ID and the selection are copied too, so a copy shares the ID of its source. AddPrimitive
// assigns an ID only where it is negative and will not renumber such a copy.
void XJPrimitive::CopyMembers(const XJPrimitive& other)
{
    m_iID = other.m_iID;
    m_name = other.m_name;
    m_iCategory = other.m_iCategory;
    m_bVisible = other.m_bVisible;
    m_bSelected = other.m_bSelected;
    m_color = other.m_color;
}

// ---------------------------------------------------------------------------

XJPrimitiveManager::XJPrimitiveManager() : XJObject("XJPrimitiveManager") {}

XJPrimitiveManager::~XJPrimitiveManager()
{
    // Both filters at -1 match each primitive, so this empties the manager.
    RemovePrimitives(-1, -1);
}

// Takes ownership on success and returns the index. On -1 the primitive has not been stored and
// remains the caller's, though it may already have been given an ID.
int XJPrimitiveManager::AddPrimitive(XJPrimitive* primitive)
{
    if (!primitive)
        return -1;
    const int n = m_primitives.GetNumItems();
    if (primitive->GetID() < 0)
    {
        // Looks for the lowest free ID, starting over at the list's beginning for each candidate.
        // With IDs 0, 1 and 3 in use the result is 2; with 0, 1 and 2 the search stops at n, which
        // is 3.
        int candidate = 0;
        for (bool taken = true; taken && candidate < n;)
        {
            taken = false;
            for (int i = 0; i < n; ++i)
                if (m_primitives[i]->HasID(candidate))
                {
                    taken = true;
                    ++candidate;
                    break;
                }
        }
        primitive->SetID(candidate);
    }
    if (!m_primitives.SetSize(n + 1))
        return -1;
    m_primitives[n] = primitive;
    return n;
}

// A type below 1 or a negative category switches that filter off.
bool XJPrimitiveManager::Passes(const XJPrimitive& p, int type, int category) const
{
    return (type < 1 || p.GetType() == type) && (category < 0 || p.GetCategory() == category);
}

int XJPrimitiveManager::GetNumPrimitives(int type, int category) const
{
    int count = 0;
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
        count += Passes(*m_primitives[i], type, category);
    return count;
}

int XJPrimitiveManager::GetNumVisiblePrimitives(int type, int category) const
{
    int count = 0;
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
        count += m_primitives[i]->IsVisible() && Passes(*m_primitives[i], type, category);
    return count;
}

// Deletes the primitive, then closes the gap, so the order is kept but later indices drop by one.
// Indices held elsewhere no longer fit after this.
void XJPrimitiveManager::RemoveAt(int i)
{
    delete m_primitives[i];
    const int n = m_primitives.GetNumItems();
    for (int k = i; k + 1 < n; ++k)
        m_primitives[k] = m_primitives[k + 1];
    m_primitives.SetSize(n - 1);
}

void XJPrimitiveManager::RemovePrimitives(int type, int category)
{
    // Runs from the end because RemoveAt moves the later entries down; those have been checked
    // already, so none is skipped.
    for (int i = m_primitives.GetNumItems() - 1; i >= 0; --i)
        if (Passes(*m_primitives[i], type, category))
            RemoveAt(i);
}

void XJPrimitiveManager::MakeUniqueName(XJString& out, const XJString& base, bool numberFirst,
                                        bool parenthesised) const
{
    auto numbered = [&](int k)
    {
        return parenthesised ? XJString::Format("%s (%d)", ~base, k)
                             : XJString::Format("%s %d", ~base, k);
    };
    out = numberFirst ? numbered(1) : base;
    for (int counter = 1;;)
    {
        bool taken = false;
        for (int i = 0; i < m_primitives.GetNumItems() && !taken; ++i)
            taken = std::strcmp(~m_primitives[i]->GetName(), ~out) == 0;
        if (!taken)
            return;
        ++counter;
        out = numbered(counter);
    }
}

// The index is not checked and must be valid. With exclusive the others are deselected even if
// select is false.
void XJPrimitiveManager::SelectPrimitive(int index, bool select, bool exclusive)
{
    m_primitives[index]->SetSelected(select);
    if (exclusive)
        for (int i = 0; i < m_primitives.GetNumItems(); ++i)
            if (i != index)
                m_primitives[i]->SetSelected(false);
}

bool XJPrimitiveManager::SelectPrimitiveByID(int id, bool select, bool exclusive)
{
    // This happens before the search, so an unknown ID still clears the selection when exclusive
    // is set.
    if (exclusive)
        DeselectAll();
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
        if (m_primitives[i]->HasID(id))
        {
            SelectPrimitive(i, select, false);
            return true;
        }
    return false;
}

void XJPrimitiveManager::DeselectAll()
{
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
        m_primitives[i]->SetSelected(false);
}

// Returns the first selected index, or -1 if there is none. The indices are appended to out
// without emptying it first; with a null out the loop ends at the first match.
int XJPrimitiveManager::GetSelectedIndices(XJIntArray* out) const
{
    int first = -1;
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
    {
        if (!m_primitives[i]->IsSelected())
            continue;
        if (first < 0)
            first = i;
        if (!out)
            break;
        out->Add(i);
    }
    return first;
}

int XJPrimitiveManager::GetSelectedIDs(XJIntArray* out) const
{
    int first = -1;
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
    {
        if (!m_primitives[i]->IsSelected())
            continue;
        const int id = m_primitives[i]->GetID();
        if (first < 0)
            first = id;
        if (!out)
            break;
        out->Add(id);
    }
    return first;
}

XJPrimitive* XJPrimitiveManager::GetFirstSelected() const
{
    const int i = GetSelectedIndices(nullptr);
    return i >= 0 ? m_primitives[i] : nullptr;
}

void XJPrimitiveManager::Update(XJFrameSet* frameSet)
{
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
        m_primitives[i]->Update(frameSet);
}

void XJPrimitiveManager::Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet)
{
    if (m_primitives.GetNumItems() == 0 || !dc)
        return;
    XJVector eye = dc->GetEyePosition();
    XJVector direction;
    dc->GetViewDirection(direction);
    XJPartitionerPlanes frustum;
    // If the frustum cannot be obtained, the view test is left out and each visible primitive is
    // drawn.
    const bool haveFrustum = dc->GetFrustumPlanes(&frustum, true);
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
    {
        XJPrimitive* p = m_primitives[i];
        if (p->IsVisible() && (!haveFrustum || p->IsInView(eye, direction, frustum, view)))
            p->Draw(dc, view, frameSet, nullptr);
    }
}

int XJPrimitiveManager::Pick(const XJRaySpecification& ray, int type, int category,
                             XJPropertyGroup* details, XJVector* point, float maxDistance,
                             float* distance) const
{
    if (point)
        point->SetUndefined();
    if (distance)
        *distance = 1e30f;
    if (details)
    {
        details->RemoveAllSubGroups();
        details->RemoveAllValues();
    }
    // The limit serves as the first best distance, so a hit at or beyond maxDistance is never
    // taken.
    float best = maxDistance;
    int result = -1;
    for (int i = 0; i < m_primitives.GetNumItems(); ++i)
    {
        XJPrimitive* p = m_primitives[i];
        if (!p->IsVisible() || (type >= 1 && p->GetType() != type) ||
            (category != -1 && p->GetCategory() != category))
            continue;
        // Each primitive writes to its own local results, so that one which misses or lies farther
        // away cannot overwrite the best hit so far.
        XJPropertyGroup found(-1, -1);
        XJVector hit;
        float d = 1e30f;
        // The comparison is strict, so the earlier of two equal hits wins, and a NaN distance is
        // refused. With a limit of 10 and hits at 7, 7 and 4, the first and the third are taken in
        // turn.
        if (!p->Pick(ray, &found, &hit, &d) || !(d < best))
            continue;
        if (details)
            details->CopyFrom(found);
        if (point)
            *point = hit;
        if (distance)
            *distance = d;
        best = d;
        result = i;
    }
    return result;
}

// ---------------------------------------------------------------------------

bool XJRayPointTest(const XJVector& point, const XJVector& rayPoint, const XJVector& rayVector,
                    XJVector* hit, float* distance, float baseRadius, float growth)
{
    // A sphere around the point stands for it, with a radius that can grow with distance. A
    // negative distance alone does not rule out a hit: with radius 1 and no growth, a point 0.5
    // behind the ray point is kept, as the ray starts inside the sphere.
    XJVector h;
    float t = 0.0f;
    if (!XJIntersectRaySphere(point, rayPoint, rayVector, &h, &t, baseRadius, growth))
        return false;
    // A sphere wholly behind the ray point is not in front of the viewer.
    if (t < 0.0f && (point - rayPoint).Dot(rayVector) < 0.0f &&
        (point - rayPoint).GetLength() >
            baseRadius + (growth > 0.0f ? growth * (point - rayPoint).GetLength() : 0.0f))
        return false;
    if (hit)
        *hit = h;
    if (distance)
        *distance = t;
    return true;
}

bool XJRaySegmentTest(const XJVector& a, const XJVector& b, const XJVector& rayPoint,
                      const XJVector& rayVector, XJVector* hit, float* distance, float radius,
                      float growth)
{
    XJVector h;
    float t = 0.0f;
    if (!XJPickSegment(a, b, rayPoint, rayVector, &h, &t, radius, growth))
        return false;
    // The distance is both input and output: it must hold the best value so far, and only a nearer
    // hit replaces it. This lets a caller run over many segments with one variable. With a null
    // pointer each hit counts.
    if (distance)
    {
        if (!(t < *distance))
            return false;
        *distance = t;
    }
    // Reached only for an accepted hit, so the caller's point stays in step with its distance.
    if (hit)
        *hit = h;
    return true;
}
