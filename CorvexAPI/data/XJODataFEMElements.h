// The element connectivity of one FEM part and the topology derived from it:
// faces, face neighbours, the face set of the visible surface, centres,
// point location and evaluation at natural coordinates. Node positions live
// in the part's XJNodes, which every geometric operation takes as argument.
//
// Element access is unchecked for speed: callers keep element indices
// valid. Operations that read node positions refuse elements whose node
// indices lie outside the node set, and the bulk operations refuse elements
// whose slice lies outside the connectivity, so that a corrupt model is
// never used to index memory.
#ifndef XJODATAFEMELEMENTS_H
#define XJODATAFEMELEMENTS_H

#include <climits>

#include "XJOArray.h"
#include "XJOElementTypes.h"
#include "XJOObject.h"

class XJBoundingBox;
class XJElement;
class XJElementExpansionManager;
class XJNodes;
class XJPartIFS;
class XJTBBHashProcessBuckets;
class XJHash;
class XJVector;

class XJDataFEMElements : public XJRefCountClass
{
  public:
    enum
    {
        kMaxUserProperties = 3
    };

    XJDataFEMElements();
    ~XJDataFEMElements() override;

    XJDataFEMElements(const XJDataFEMElements&) = delete;
    XJDataFEMElements& operator=(const XJDataFEMElements&) = delete;

    // -- life cycle and storage ----------------------------------------------
    // Empties everything but the expansion manager.
    virtual void Free();
    // Null when creation or copying fails.
    virtual XJDataFEMElements* Clone() const;
    // Everything but the expansion manager.
    bool CopyFrom(const XJDataFEMElements& other);

    // setCounts makes the item count of every array its size, for readers
    // that write entries directly.
    bool Allocate(int numElements, int connectivityLength, bool withTypes, bool withIDs,
                  bool withGlobalIndices, int numUserProperties, bool setCounts);
    bool SetNumElements(int n);
    // Changes the element capacity of every per-element array.
    bool ReallocNumElementSizeArrays(int n);
    // Borrows the caller's buffer; the caller keeps it alive.
    void AttachConnectivity(int* buffer, int count);

    // -- element access ----------------------------------------------------------
    int GetNumElements() const { return m_startIndices.GetNumItems(); }
    int GetElementCapacity() const { return m_startIndices.GetNumAllocated(); }
    int GetElementType(int i) const { return m_pElementTypes ? m_pElementTypes[i] : m_iCommonType; }
    int* GetElementTypes() { return m_pElementTypes; }
    const int* GetElementTypes() const { return m_pElementTypes; }
    // Takes ownership of a buffer made with new[] and sized to the element
    // capacity; null drops the buffer.
    void SetElementTypes(int* buffer);
    // Needs the type buffer.
    bool SetElementType(int i, int type);
    int GetCommonElementType() const { return m_iCommonType; }
    void SetCommonElementType(int type) { m_iCommonType = type; }

    XJIntArray& GetConnectivity() { return m_connectivity; }
    const XJIntArray& GetConnectivity() const { return m_connectivity; }
    XJIntArray& GetStartIndices() { return m_startIndices; }
    const XJIntArray& GetStartIndices() const { return m_startIndices; }
    int GetStartIndex(int i) const { return m_startIndices[i]; }
    int* GetElementNodes(int i) { return m_connectivity.GetData() + m_startIndices[i]; }
    const int* GetElementNodes(int i) const { return m_connectivity.GetData() + m_startIndices[i]; }
    bool SetElementNode(int i, int localNode, int nodeIndex);
    // Copies as many indices as element i's type has nodes; i < 0 copies
    // the whole connectivity length.
    bool SetElementNodes(int i, const int* nodeIndices);
    bool SetElementNodes(int i, const XJIntArray& nodeIndices);
    bool SetStartIndex(int i, int value);

    XJIntArray* GetElementIDArray() { return m_pElementIDs; }
    const XJIntArray* GetElementIDArray() const { return m_pElementIDs; }
    int GetElementID(int i) const { return m_pElementIDs ? (*m_pElementIDs)[i] : -1; }
    bool SetElementID(int i, int id);
    XJIntArray* GetGlobalIndexArray() { return m_pGlobalIndices; }
    const XJIntArray* GetGlobalIndexArray() const { return m_pGlobalIndices; }
    int GetGlobalIndex(int i) const { return m_pGlobalIndices ? (*m_pGlobalIndices)[i] : -1; }
    bool SetGlobalIndex(int i, int value);

    // i < 0: the connectivity length.
    int GetNumElementNodes(int i) const
    {
        return i < 0 ? m_connectivity.GetNumItems() : XJElementTypeNumNodes(GetElementType(i));
    }
    int GetNumNodeRefs(int first, int last) const;
    // i < 0: the total over all elements.
    int GetNumElementFaces(int i) const
    {
        return i < 0 ? GetTotalNumFaces() : XJElementTypeNumFaces(GetElementType(i));
    }
    int GetTotalNumFaces() const;
    int GetNumFaceNodeValues(int i) const;
    int GetElementFaceNodeOffset(int element, int face) const;
    bool HasElementType(int type) const;
    int FindElementByID(int id) const;
    // Append the elements found to out; false when out cannot take them all.
    bool FindElementsUsingNode(int node, XJIntArray& out) const;
    bool FindElementsUsingEdge(int nodeA, int nodeB, XJIntArray& out) const;

    bool GetElement(int i, XJElement& out) const;
    bool AddElement(const XJElement* elements, int n);
    bool AddElement(const XJElement& element) { return AddElement(&element, 1); }
    bool SetElement(int i, const XJElement& element);
    bool DeleteElement(int i);
    bool DeleteElements(int first, int n);

    // -- user properties and expansions ----------------------------------------
    int GetNumUserProperties() const;
    bool SetNumUserProperties(int n);
    bool AddUserPropertyArray(const XJIntArray& values);
    XJIntArray* GetUserPropertyArray(int k)
    {
        return ValidProperty(k) ? m_apUserProperties[k] : nullptr;
    }
    const XJIntArray* GetUserPropertyArray(int k) const
    {
        return ValidProperty(k) ? m_apUserProperties[k] : nullptr;
    }
    int* GetUserPropertyValues(int k)
    {
        return ValidProperty(k) && m_apUserProperties[k] ? m_apUserProperties[k]->GetData()
                                                         : nullptr;
    }
    const int* GetUserPropertyValues(int k) const
    {
        return ValidProperty(k) && m_apUserProperties[k] ? m_apUserProperties[k]->GetData()
                                                         : nullptr;
    }
    // INT_MAX when the element set does not carry property k.
    int GetUserProperty(int k, int i) const
    {
        return ValidProperty(k) && m_apUserProperties[k] ? (*m_apUserProperties[k])[i] : INT_MAX;
    }
    bool SetUserProperty(int k, int i, int value);
    bool GetUserPropertyByElementID(int k, int id, int* value) const;
    bool SetUserPropertyByElementID(int k, int id, int value);

    XJElementExpansionManager* GetElementExpansionManager() { return m_pExpansionManager; }
    const XJElementExpansionManager* GetElementExpansionManager() const
    {
        return m_pExpansionManager;
    }
    void SetElementExpansionManager(XJElementExpansionManager* manager);
    // The caller owns the returned manager.
    XJElementExpansionManager* TakeElementExpansionManager();

    // -- topology ------------------------------------------------------------------
    bool ComputeNeighbourInformation();
    bool HasNeighbourInformation() const { return m_pFaceNeighbours && m_pNeighbourStarts; }
    void DeleteNeighbourInformation();
    // -1 without neighbour data or for an element without faces.
    int GetNeighbourStartIndex(int i) const
    {
        return m_pNeighbourStarts && i >= 0 && i < m_pNeighbourStarts->GetNumItems()
                   ? (*m_pNeighbourStarts)[i]
                   : -1;
    }
    const XJIntArray* GetFaceNeighbourArray() const { return m_pFaceNeighbours; }
    const XJIntArray* GetNeighbourStartArray() const { return m_pNeighbourStarts; }
    bool GetFaceNeighbour(int element, int face, int* neighbour, int* neighbourFace) const;
    // flags (with mask and value) and shown are optional per-element bytes.
    bool IsFaceExposed(int element, int face, const XJUbyteArray* flags, uint8_t mask,
                       uint8_t value, const XJUbyteArray* shown) const;

    bool GetElementSurface(int element, int face, XJIntArray& out) const;
    bool ComputeElementSurfaceNodeStartArray(XJIntArray& out) const;
    bool CreateIFS(XJPartIFS* ifs, const XJUbyteArray* flags, uint8_t mask, uint8_t value,
                   const XJUbyteArray* shown, bool exposedOnly, bool cornerFacesOnly);

    // -- geometry ------------------------------------------------------------------
    bool GetElementCenter(int i, const XJNodes& nodes, XJVector& out) const;
    // Face 255 gives the element centre. Returns the number of nodes
    // averaged, 0 when the element is refused.
    int GetElementFaceCenter(int i, int face, const XJNodes& nodes, XJVector& out,
                             const float* shrinkFactor = nullptr) const;
    // i < 0: the box of every connectivity entry.
    bool GetElementBoundingBox(int i, const XJNodes& nodes, XJBoundingBox& box) const;
    bool IsPointInElement(int i, const XJVector& point, const XJNodes& nodes, int* face) const;
    // The caller vouches for the indices.
    static bool IsPointInElementNodes(const XJVector& point, const XJVector* positions,
                                      const int* nodeIndices, int numNodes, int type, int* face);
    bool FindElementContainingPoint(const XJVector& point, const XJNodes& nodes, int* element,
                                    int* face, float* distance, float tolerance) const;
    bool GetPositionAtNaturalCoordinates(int i, const XJVector& natural, const XJNodes& nodes,
                                         XJVector& out) const;
    bool GetShrunkPosition(int i, const XJVector& natural, const XJNodes& nodes, XJVector& out,
                           float factor) const;
    void GetNodeNaturalCoordinates(int i, int localNode, XJVector& out) const;

    // The slice of element i lies inside the connectivity and its type is a
    // table code.
    bool IsElementSliceValid(int i) const
    {
        const int type = GetElementType(i);
        if (!XJElementTypeIsValid(type))
            return false;
        const int start = m_startIndices[i];
        return start >= 0 && start <= m_connectivity.GetNumItems() - XJElementTypeNumNodes(type);
    }
    // The slice is valid and every node index lies in 0..numNodes-1.
    bool AreElementNodesValid(int i, int numNodes) const;
    // The list's structure as its readers take it for granted: per-element
    // arrays with room for every element, every slice inside the
    // connectivity with a table type, neighbour records that fit, and with
    // numNodes >= 0 every node index below it. Tests and fuzz targets call
    // it after each operation.
    bool IsValid(int numNodes = -1) const;
    // First place of node among element i's nodes; -1 when absent or when
    // the slice is not valid. i must name an element.
    int FindLocalNode(int i, int node) const;

    // Whether two element faces have the same nodes, in any order.
    bool FacesMatch(int elementA, int faceA, int elementB, int faceB) const;

  private:
    friend class XJTBBHashProcessBuckets;

    static bool ValidProperty(int k) { return k >= 0 && k < kMaxUserProperties; }
    bool GrowTypeBuffer(int capacity);
    bool CreateTypeBuffer(int fillType);
    bool CreateFilledArray(XJIntArray*& array, int fill);
    void ProcessNeighbourBucket(const XJHash& hash, int bucket);

    XJIntArray m_connectivity;
    XJIntArray m_startIndices;
    XJIntArray* m_pElementIDs;
    XJIntArray* m_pGlobalIndices;
    int* m_pElementTypes;
    int m_iTypeCapacity;
    int m_iCommonType;
    XJIntArray* m_pFaceNeighbours;
    XJIntArray* m_pNeighbourStarts;
    XJIntArray* m_apUserProperties[kMaxUserProperties];
    XJElementExpansionManager* m_pExpansionManager;
};

#endif
