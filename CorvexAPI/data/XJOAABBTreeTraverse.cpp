// The tree's own answer to whether it can be walked against another. It
// sits with the data model's tree (not with the part trees' traversal),
// because the tree's table of virtual functions is laid out in the data
// model and must link without the derived objects.
#include "XJOBBTree.h"

#include <typeinfo>

bool XJAABBTree::CanTraverseWith(const XJAABBTree& other) const
{
    return typeid(*this) == typeid(other) && !m_bHasLeafGroups && !other.m_bHasLeafGroups;
}
