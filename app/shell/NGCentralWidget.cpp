#include "NGCentralWidget.h"

#include "NGViewports.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

NGCentralWidget::NGCentralWidget(QWidget* parent, const char* name)
    : QFrame(parent), m_pViewports(nullptr), m_pDockArea(nullptr), m_pDockLayout(nullptr)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pViewports = new NGViewports(this, "m_pViewports");
    layout->addWidget(m_pViewports, 1);
    m_pDockArea = new QWidget(this);
    m_pDockArea->setObjectName(QStringLiteral("m_pDockArea"));
    m_pDockLayout = new QHBoxLayout(m_pDockArea);
    m_pDockLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pDockArea, 0);
}

NGCentralWidget::~NGCentralWidget() = default;

void NGCentralWidget::AddToDockArea(QWidget* widget)
{
    if (!widget)
        return;
    widget->setParent(m_pDockArea);
    m_pDockLayout->addWidget(widget);
}
