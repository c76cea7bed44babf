/*
 * Stacks two captioned lists, plots above curves; the base class builds the widgets and the
 * derived page adds the fill and sync methods, which do nothing.
 */
#include "NGWSPagePlots.h"

#include "NGListView.h"

#include <QLabel>
#include <QVBoxLayout>

NGWSPagePlots_base::NGWSPagePlots_base(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // A null name falls back to the class name.
    setObjectName(QString::fromLatin1(name ? name : "NGWSPagePlots_base"));
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each child gets this page as its parent, so Qt deletes it with the page and the destructors
    // stay empty.
    m_pPlotsStatic = new QLabel(this);
    m_pPlotsStatic->setObjectName(QStringLiteral("m_pPlotsStatic"));
    m_pListViewPlots = new NGListView(this, "m_pListViewPlots");
    m_pCurvesStatic = new QLabel(this);
    m_pCurvesStatic->setObjectName(QStringLiteral("m_pCurvesStatic"));
    m_pListViewCurves = new NGListView(this, "m_pListViewCurves");
    layout->addWidget(m_pPlotsStatic);
    layout->addWidget(m_pListViewPlots);
    layout->addWidget(m_pCurvesStatic);
    layout->addWidget(m_pListViewCurves);
    // Has to come last, as it writes to both labels. Called from a constructor, it runs this
    // class's version even if a derived class overrides it.
    languageChange();
}

NGWSPagePlots_base::~NGWSPagePlots_base() = default;

void NGWSPagePlots_base::languageChange()
{
    setWindowTitle(tr("WSPagePlots"));
    m_pPlotsStatic->setText(tr("Plots:"));
    m_pCurvesStatic->setText(tr("Curves:"));
}

NGWSPagePlots::NGWSPagePlots(QWidget* parent, const char* name) : NGWSPagePlots_base(parent, name)
{
}

NGWSPagePlots::~NGWSPagePlots() = default;
