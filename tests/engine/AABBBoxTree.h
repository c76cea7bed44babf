// A bounding-box tree over given boxes, for the tree tests: each leaf's
// index is its box's position in the list; the base's leaf tests apply.
#ifndef AABBBOXTREE_H
#define AABBBOXTREE_H

#include "XJOBBTree.h"

#include <vector>

namespace aabb_box_tree
{
class BoxTree : public XJAABBTree
{
  public:
    std::vector<XJAABBBox> boxes;
    bool CreateLeaves() override
    {
        const int n = int(boxes.size());
        if (n == 0)
            return true;
        if (!AllocateLeafArray(n))
            return SetAllocError(XJ_ERROR_LOCATION("BoxTree::CreateLeaves"));
        m_iNumLeaves = n;
        for (int i = 0; i < n; ++i)
        {
            auto* leaf = new XJAABBTreeNodeLeaf();
            leaf->m_box = boxes[size_t(i)];
            leaf->m_iIndex = i;
            m_ppLeaves[i] = leaf;
        }
        return true;
    }
};
} // namespace aabb_box_tree

#endif
