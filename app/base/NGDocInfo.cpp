/*
 * Holds a tree of titled, described nodes. Each node owns its children, which are deep copies made
 * by AddChild(), so a caller's node stays independent of the tree.
 */
#include "NGDocInfo.h"

#include <QString>

NGDocItem::NGDocItem(const XJString& title, const XJString& description)
    : m_title(title), m_description(description)
{
}

NGDocItem::NGDocItem(const NGDocItem& other)
    : m_title(other.m_title), m_description(other.m_description)
{
}

NGDocItem::~NGDocItem() = default;

NGDocItem& NGDocItem::operator=(const NGDocItem& other)
{
    m_title = other.m_title;
    m_description = other.m_description;
    return *this;
}

void NGDocItem::Clear()
{
    m_title = "";
    m_description = "";
}

NGDocInfo::NGDocInfo(const XJString& title, const XJString& description, const XJString& key)
    : NGDocItem(title, description), m_key(key)
{
}

// Qt text is stored as Latin-1; this form takes no key.
NGDocInfo::NGDocInfo(const QString& title, const QString& description)
    : NGDocItem(XJString(title.toLatin1().constData()),
                XJString(description.toLatin1().constData()))
{
}

NGDocInfo::NGDocInfo(const NGDocInfo& other)
    : NGDocItem(other), m_pObject(other.m_pObject), m_key(other.m_key)
{
    // AddChild() calls this constructor again for each child, so the two together copy the whole
    // subtree, in the same order.
    for (int i = 0; i < other.GetNumChildren(); ++i)
        AddChild(*other.m_children[i]);
}

NGDocInfo::~NGDocInfo()
{
    Clear();
}

void NGDocInfo::SetTitle(const QString& title)
{
    m_title = title.toLatin1().constData();
}

void NGDocInfo::SetDescription(const QString& description)
{
    m_description = description.toLatin1().constData();
}

void NGDocInfo::AddChild(const NGDocInfo& child)
{
    // The copy is complete before the array changes, so a node can even be added to itself.
    auto* copy = new NGDocInfo(child);
    // A negative index means the array did not take the copy, which would then have no owner.
    if (m_children.Add(copy) < 0)
        delete copy;
}

void NGDocInfo::AddChild(const XJString& title, const XJString& description, const XJString& key)
{
    AddChild(NGDocInfo(title, description, key));
}

void NGDocInfo::AddChild(const QString& title, const QString& description)
{
    AddChild(NGDocInfo(title, description));
}

// The child still belongs to this node: callers must not delete it, and the pointer ends with
// Clear(). A bad index gives null.
NGDocInfo* NGDocInfo::GetChild(int index) const
{
    if (index < 0 || index >= m_children.GetNumItems())
        return nullptr;
    return m_children[index];
}

void NGDocInfo::Clear()
{
    // Deleting a child clears it, and so on down the tree.
    m_children.RemoveFrom(0);
    NGDocItem::Clear();
    m_key = "";
}
