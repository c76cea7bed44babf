// A bounding-box tree over the polygons of surfaces: the face sets of
// display parts, or face sets given with their nodes. Two such trees, each
// placed in the world by a matrix, are walked against each other (the
// tree-against-tree operations of XJAABBTree) to find the polygon pairs that
// meet and the segments along which they cross.
//
// A polygon is its triangle of nodes 0, 1, 2 and, with four nodes, also the
// triangle of nodes 0, 2, 3. Only triangles and quadrilaterals whose node
// indices all lie in their node set become leaves; other polygons (points,
// lines, larger polygons) are left out of the tree.
#ifndef XJOAABBPARTTREE_H
#define XJOAABBPARTTREE_H

#include "XJOBBTree.h"

class XJIFS;
class XJIntArray;
class XJNodes;
class XJPart;

class XJAABBPartLeaf : public XJAABBTreeNodeLeaf
{
  public:
    XJAABBPartLeaf() : m_pPart(nullptr) {}
    XJPart* m_pPart; // not owned
};

class XJAABBIFSLeaf : public XJAABBTreeNodeLeaf
{
  public:
    XJAABBIFSLeaf() : m_pIFS(nullptr), m_pNodes(nullptr) {}
    const XJIFS* m_pIFS;     // not owned
    const XJNodes* m_pNodes; // not owned
};

class XJAABBPartTree : public XJAABBTree
{
  public:
    enum SourceKind
    {
        kParts = 1,
        kFaceSets = 2
    };

    explicit XJAABBPartTree(int sourceKind);
    ~XJAABBPartTree() override;

    // Frees the tree and forgets the parts and face sets.
    void Clear() override;
    // One leaf per triangle or quadrilateral of every listed face set.
    bool CreateLeaves() override;
    bool TestLeafLeaf(const XJAABBTreeNode* leaf, const XJAABBTreeNode* other,
                      const XJMatrix4& otherToThis, XJVectorArray* segments) override;
    bool TestBoxLeaf(const XJAABBBox& box, const XJAABBTreeNode* leaf,
                     const XJMatrix4& leafToBox) override;
    // Another part tree of the same source kind, neither with leaf groups.
    bool CanTraverseWith(const XJAABBTree& other) const override;

    int GetSourceKind() const { return m_iSourceKind; }
    // Kind 1 only: the part's face set and display nodes, which must both
    // be present; false when nothing was stored. Not owned: the part must
    // outlive the tree's use.
    bool AddPart(XJPart* part);
    // Kind 2 only; neither may be null. Not owned.
    bool AddFaceSet(XJIFS* faceSet, XJNodes* nodes);
    int GetNumFaceSets() const { return m_apIFS.GetNumItems(); }

    // Removes every later entry naming the same polygon of the same face
    // set as an earlier one; the rest keep their order.
    void RemoveDuplicateLeaves(XJAABBLeafList& leaves) const;
    // Per leaf (of the list without duplicates, or of the whole tree when
    // leaves is null): its first position's index in starts, and its
    // corners in positions, in the leaf's own frame. False only when memory
    // runs out.
    bool GetLeafPolygons(const XJAABBLeafList* leaves, XJVectorArray& positions,
                         XJIntArray& starts);
    // The corners of the listed leaves, each node of a node set once, in the
    // order first met. False only when memory runs out.
    bool GetLeafNodes(const XJAABBLeafList& leaves, XJVectorArray& positions);

  private:
    // The face set and nodes a leaf's polygon lives in; false when the leaf
    // has none.
    bool GetLeafSource(const XJAABBTreeNode* leaf, const XJIFS*& faceSet,
                       const XJNodes*& nodes) const;
    // Corners of a leaf's polygon, and with indices its node indices; the
    // corner count 3 or 4, or 0 when the polygon cannot be read.
    int GetLeafCorners(const XJAABBTreeNode* leaf, XJVector corners[4],
                       int indices[4] = nullptr) const;

    int m_iSourceKind;
    XJOArray<XJPart*> m_apParts;  // kind 1, not owning
    XJOArray<XJIFS*> m_apIFS;     // not owning
    XJOArray<XJNodes*> m_apNodes; // parallel to m_apIFS, not owning
};

#endif
