#include "NGWidgetStack.h"

NGWidgetStack::NGWidgetStack(QWidget* parent, const char* name) : QStackedWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

NGWidgetStack::~NGWidgetStack()
{
    // The pages die with the base widget, after this part of the stack.
    for (const auto& entry : m_ids)
        disconnect(entry.first, &QObject::destroyed, this, nullptr);
    m_ids.clear();
}

void NGWidgetStack::AddWidget(QWidget* widget, int id)
{
    if (!widget)
        return;
    // A widget deleted by its owner must not leave a stale id behind.
    if (!m_ids.count(widget))
        connect(widget, &QObject::destroyed, this, [this](QObject* o) { Forget(o); });
    m_ids[widget] = id;
    addWidget(widget);
}

QWidget* NGWidgetStack::Widget(int id) const
{
    for (const auto& entry : m_ids)
        if (entry.second == id)
            return entry.first;
    return nullptr;
}

int NGWidgetStack::ID(QWidget* widget) const
{
    auto found = m_ids.find(widget);
    return found == m_ids.end() ? -1 : found->second;
}

void NGWidgetStack::RemoveWidget(QWidget* widget)
{
    if (!widget)
        return;
    disconnect(widget, &QObject::destroyed, this, nullptr);
    m_ids.erase(widget);
    removeWidget(widget);
}

void NGWidgetStack::Forget(QObject* object)
{
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
        if (it->first == object)
        {
            m_ids.erase(it);
            return;
        }
}
