// Small geometry containers of the display side and of geometry input: one
// node as a value (XJNode), the node set of a part (XJNodes), normals packed
// into three signed bytes each (XJNormals), and one polygon or element given
// by node IDs or indices (XJPolygon, XJElement) as readers and builders pass
// them in and out.
//
// A coordinate component above 2.99e38 marks an undefined position.
#ifndef XJODISPLAYGEOMETRY_H
#define XJODISPLAYGEOMETRY_H

#include "XJOArray.h"
#include "XJOBoundingBox.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOVectorArrays.h"

// ---------------------------------------------------------------------------
// One node, copied by value. Coordinates are left unset by the default
// constructor.
class XJNode
{
public:
    int id;
    float x, y, z;
    int sourceIndex;

    XJNode() : id(-1), sourceIndex(-1) {}
    XJNode(const XJNode& other) = default;
    XJNode(int nodeID, float ax, float ay, float az, int source)
        : id(nodeID), x(ax), y(ay), z(az), sourceIndex(source)
    {
    }
    XJNode(const XJVector& v, int nodeID, int source)
        : id(nodeID), x(v.x), y(v.y), z(v.z), sourceIndex(source)
    {
    }
    XJNode& operator=(const XJNode& other) = default;

    void Set(const XJVector& v, int nodeID, int source)
    {
        x = v.x;
        y = v.y;
        z = v.z;
        id = nodeID;
        sourceIndex = source;
    }
    XJNode& operator+=(const XJVector& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    XJVector GetPosition() const { return XJVector(x, y, z); }
};

// ---------------------------------------------------------------------------
// Unit normals as three signed bytes: negative components scale by 128,
// the others by 127. The triple (127, 127, 127) marks an undefined normal
// (only the first two bytes are looked at).
class XJNormals : public XJObject
{
public:
    XJNormals();
    ~XJNormals() override;
    XJNormals(const XJNormals&) = delete;
    XJNormals& operator=(const XJNormals&) = delete;

    // Contents are not initialised; false (count 0) on a failed allocation.
    bool SetNumNormals(int n);
    int GetNumNormals() const { return m_iNumNormals; }
    signed char* GetNormals() { return m_pNormals; }
    const signed char* GetNormals() const { return m_pNormals; }

    void SetAll(const XJVector& v);
    void Set(int i, const XJVector& v) { Encode(v, m_pNormals + 3 * i); }
    void Get(int i, XJVector* v) const { Decode(v, m_pNormals + 3 * i); }
    void SetUndefined(int i)
    {
        signed char* p = m_pNormals + 3 * i;
        p[0] = p[1] = p[2] = 127;
    }
    bool IsUndefined(int i) const
    {
        const signed char* p = m_pNormals + 3 * i;
        return p[0] == 127 && p[1] == 127;
    }

    static void Encode(const XJVector& v, signed char out[3])
    {
        out[0] = EncodeComponent(v.x);
        out[1] = EncodeComponent(v.y);
        out[2] = EncodeComponent(v.z);
    }
    static void Decode(XJVector* v, const signed char in[3])
    {
        v->Set(DecodeComponent(in[0]), DecodeComponent(in[1]), DecodeComponent(in[2]));
    }
    static signed char EncodeComponent(float c)
    {
        double d = c < 0.0f ? double(c * 128.0f) - 0.5 : double(c * 127.0f) + 0.5;
        // Out-of-range input (an undefined vector) must not overflow the
        // conversion; only the low byte is kept anyway.
        if (!(d > -2147483648.0))
            d = (d == d) ? -2147483648.0 : 0.0;
        else if (d > 2147483647.0)
            d = 2147483647.0;
        const long long b = static_cast<long long>(d);
        return static_cast<signed char>(static_cast<unsigned char>(b & 0xFF));
    }
    static float DecodeComponent(signed char b)
    {
        return b < 0 ? float(b) * 0.0078125f : float(b) / 127.0f;
    }

private:
    signed char* m_pNormals;
    int m_iNumNormals;
};

class XJNodes;

// ---------------------------------------------------------------------------
// One polygon given either by a node list (IDs or indices) or by node
// records, never both: setting one frees the other.
class XJPolygon : public XJObject
{
public:
    XJPolygon();
    XJPolygon(const XJPolygon& other);
    ~XJPolygon() override;
    XJPolygon& operator=(const XJPolygon&) = delete;

    // The first value, then each further value that is not negative.
    bool Set(int n0, int n1 = -1, int n2 = -1, int n3 = -1, int n4 = -1, int n5 = -1);
    bool Set(const int* nodes, unsigned char count);
    bool Set(const XJIntArray& nodes);
    // Takes ownership of records (made with new[]).
    bool SetNodes(XJNode* records, unsigned char count);
    bool CopyNodes(const XJNode* records, unsigned char count);

    int GetNumNodes() const;
    void SetID(int id) { m_iID = id; }
    int GetID() const { return m_iID; }
    const XJIntArray* GetNodeList() const { return m_pNodeList; }
    XJIntArray* GetNodeList() { return m_pNodeList; }
    const XJNode* GetNodes() const { return m_pNodes; }

    bool ConvertIDsToIndices(const XJNodes& nodes);

private:
    void FreeNodeList();
    void FreeNodes();

    XJIntArray* m_pNodeList;
    XJNode* m_pNodes;
    unsigned char m_nNumNodes;
    int m_iID;
};

// ---------------------------------------------------------------------------
// One element given by type and connectivity (or node records).
class XJElement : public XJObject
{
public:
    XJElement();
    XJElement(const XJElement& other);
    ~XJElement() override;
    XJElement& operator=(const XJElement&) = delete;

    // False, nothing changed, when the length does not match the type.
    bool Set(int type, const XJIntArray& nodes, int elementID, int secondID);
    bool Set(int type, const int* nodes, int count, int elementID, int secondID);
    bool Set(int type, const XJNode* records, int elementID, int secondID);
    bool SetConnects(const XJIntArray& nodes);
    // Takes ownership of records (made with new[]).
    bool SetNodes(XJNode* records);

    int GetNumNodes() const;
    int GetType() const { return m_iType; }
    int GetID() const { return m_iID; }
    int GetSecondID() const { return m_iSecondID; }
    const XJIntArray* GetConnects() const { return m_pConnects; }
    XJIntArray* GetConnects() { return m_pConnects; }
    const XJNode* GetNodes() const { return m_pNodes; }
    int GetUserProperty(int i) const { return m_aiUserProperties[i]; }
    void SetUserProperty(int i, int value) { m_aiUserProperties[i] = value; }

    bool ConvertIDsToIndices(const XJNodes& nodes);

private:
    void FreeConnects();
    void FreeNodes();

    int m_iType;
    int m_iID;
    int m_iSecondID;
    int m_aiUserProperties[3];
    XJIntArray* m_pConnects;
    XJNode* m_pNodes;
};

// ---------------------------------------------------------------------------
// The node set of a display part or a data-model part: coordinates, and
// optionally one ID and one source index per node, with a cached bounding
// box whose flag means out of date.
class XJNodes : public XJRefCountClass
{
public:
    explicit XJNodes(bool withIDs = false, bool withSourceIndices = false);
    // Adopts the arrays (ids and sourceIndices may be null).
    XJNodes(XJVectorArray* coordinates, XJIntArray* ids, XJIntArray* sourceIndices);
    // Takes over the buffers (made with new[]; ids and sourceIndices may be
    // null).
    XJNodes(XJVector* coordinates, int count, int* ids, int* sourceIndices);
    ~XJNodes() override;
    // Nodes with all the arrays asked for, or null (an allocation error)
    // when memory runs out; the adopting form then adopts nothing.
    static XJNodes* Create(bool withIDs, bool withSourceIndices);
    static XJNodes* Create(XJVectorArray* coordinates, XJIntArray* ids, XJIntArray* sourceIndices);
    // False when memory ran out for its arrays: it then has none, reads as
    // empty and refuses every change with the allocation error.
    bool IsComplete() const { return m_pCoordinates != nullptr; }

    void Dump() override { Dump(0, -1); }
    virtual bool Resize(int n);

    bool Copy(const XJNodes& other);

    int GetNumNodes() const { return m_pCoordinates ? m_pCoordinates->GetNumItems() : 0; }
    bool IsValidIndex(int i) const { return i >= 0 && i < GetNumNodes(); }
    XJVectorArray* GetCoordinateArray() { return m_pCoordinates; }
    const XJVectorArray* GetCoordinateArray() const { return m_pCoordinates; }
    XJVector* GetCoordinates() { return m_pCoordinates ? m_pCoordinates->GetData() : nullptr; }
    const XJVector* GetCoordinates() const
    {
        return m_pCoordinates ? m_pCoordinates->GetData() : nullptr;
    }
    XJIntArray* GetIDArray() { return m_pIDs; }
    const XJIntArray* GetIDArray() const { return m_pIDs; }
    XJIntArray* GetSourceIndexArray() { return m_pSourceIndices; }
    const XJIntArray* GetSourceIndexArray() const { return m_pSourceIndices; }
    bool HasIDs() const { return m_pIDs != nullptr; }
    bool HasSourceIndices() const { return m_pSourceIndices != nullptr; }
    // -1 without IDs.
    int GetID(int i) const { return m_pIDs ? (*m_pIDs)[i] : -1; }
    int GetSourceIndex(int i) const { return m_pSourceIndices ? (*m_pSourceIndices)[i] : -1; }

    int AddNode(const XJVector& position, int id = -1, int sourceIndex = -1);
    bool AddNodes(const XJNode* records, int count);
    bool InsertNode(int index, const XJVector& position, int id = -1, int sourceIndex = -1);
    bool InsertNode(int index, const XJNode& node);
    void RemoveNode(int index);
    void RemoveNodes(int first, int count);
    void GetNode(int index, XJNode* out) const;
    void SetNode(int index, const XJNode& node);

    bool SetCoordinates(XJVector* buffer, int count);
    bool SetCoordinatesShared(XJVector* buffer, int count);
    bool SetCoordinateArray(XJVectorArray* coordinates);
    bool CopyCoordinates(const XJVectorArray& coordinates);
    bool SetIDs(int* buffer, int count);
    bool SetIDsShared(int* buffer, int count);
    bool SetIDArray(XJIntArray* ids);
    bool CopyIDArray(const XJIntArray& ids);
    bool SetSourceIndices(int* buffer, int count);
    bool SetSourceIndicesShared(int* buffer, int count);
    bool SetSourceIndexArray(XJIntArray* sourceIndices);
    bool CopySourceIndexArray(const XJIntArray& sourceIndices);

    int FindNodeIndex(int id) const;

    void ComputeBoundingBox();
    const XJBoundingBox* GetBoundingBox(XJBoundingBox* out);
    const XJBoundingBox* GetBoundingBox(XJBoundingBox* out) const;
    void SetBoundingBox(const XJBoundingBox& box);
    void SetBoundingBoxOutOfDate() { m_box.dirty = 1; }
    bool IsBoundingBoxOutOfDate() const { return m_box.dirty != 0; }

    void Translate(const XJVector& d);
    void Scale(float s);
    void Scale(float sx, float sy, float sz);

    bool CreateInterpolatedNodes(const XJNodes& a, const XJNodes& b, bool withIDs, float t);

    void Dump(int start, int count) const;

private:
    void DropArrays();
    bool HaveCoordinates(const char* function);
    static XJNodes* Completed(XJNodes* nodes);

    XJVectorArray* m_pCoordinates;
    XJIntArray* m_pIDs;
    XJIntArray* m_pSourceIndices;
    XJBoundingBox m_box;
};

#endif
