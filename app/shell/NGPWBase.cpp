/*
 * Binds a pane widget to one property info, holding a reference to it for as long as it is bound,
 * and turns the focus loss of watched inner editors into a call of OnEditorFocusOut. While no info
 * is bound, the queries answer with 0, -1 or false.
 */
#include "NGPWBase.h"

#include "NGPropInfo.h"

#include <QApplication>
#include <QEvent>

NGPWBase::NGPWBase(QWidget* parent, const char* name)
    : QWidget(parent), m_bModified(false), m_pPropInfo(nullptr), m_bUndefined(false)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

NGPWBase::~NGPWBase()
{
    if (m_pPropInfo)
        XJRefCountClass::Release(m_pPropInfo);
}

void NGPWBase::SetPropInfo(NGPropInfo* info)
{
    // Retained before the old info is released, so binding the same info again cannot drop its
    // last reference in between.
    if (info)
        XJRefCountClass::Retain(info);
    if (m_pPropInfo)
        XJRefCountClass::Release(m_pPropInfo);
    m_pPropInfo = info;
}

QSize NGPWBase::sizeHint() const
{
    // The pane's columns decide the width, never a widget.
    return QSize(1, QWidget::sizeHint().height());
}

int NGPWBase::GetWidgetKind() const
{
    return m_pPropInfo ? m_pPropInfo->m_iWidgetKind : 0;
}

int NGPWBase::GetPropertyID() const
{
    return m_pPropInfo ? m_pPropInfo->GetPropertyID() : -1;
}

bool NGPWBase::HasPropertyID(int id) const
{
    return m_pPropInfo && m_pPropInfo->GetPropertyID() == id;
}

void NGPWBase::WatchFocus(QWidget* editor)
{
    editor->installEventFilter(this);
}

bool NGPWBase::FocusStaysInside(const QObject* losing) const
{
    QWidget* now = QApplication::focusWidget();
    // No focus widget at all, as when the application loses focus, counts as having left.
    return now && now != losing && isAncestorOf(now);
}

bool NGPWBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        OnEditorFocusOut(watched);
    return QWidget::eventFilter(watched, event);
}
