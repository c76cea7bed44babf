/*
 * Stacks the viewports over a dock area and arranges the docked widgets there in horizontal lines.
 * The entry list is the record of their order, line breaks, offsets and wanted extents;
 * AddToDockArea changes it and then has LayOutDockArea rebuild each line from it. Layout items are
 * therefore disposable, while the widgets remain children of the dock area.
 */
#include "NGCentralWidget.h"

#include "NGViewports.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ng_central_widget
{
// A pane of the dock area that asks for its extent where it has one; its
// own minimum and maximum still hold.
class ExtentItem : public QWidgetItem
{
  public:
    ExtentItem(QWidget* widget, int width, int height)
        : QWidgetItem(widget), m_iWidth(width), m_iHeight(height)
    {
    }
    QSize sizeHint() const override
    {
        QSize hint = QWidgetItem::sizeHint();
        // An item is empty while its widget is hidden; it keeps the base hint, so a hidden pane
        // reserves no room for its extent.
        if (isEmpty())
            return hint;
        if (m_iWidth > 0)
            hint.setWidth(m_iWidth);
        if (m_iHeight > 0)
            hint.setHeight(m_iHeight);
        // The bounds come last, so they win over the request: a width of 50 asked for a widget
        // whose minimum is 80 gives 80.
        return hint.expandedTo(minimumSize()).boundedTo(maximumSize());
    }

  private:
    int m_iWidth;
    int m_iHeight;
};
} // namespace ng_central_widget

NGCentralWidget::NGCentralWidget(QWidget* parent, const char* name)
    : QFrame(parent), m_pViewports(nullptr), m_pDockArea(nullptr), m_pDockLayout(nullptr)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pViewports = new NGViewports(this, "m_pViewports");
    // Stretch 1 here against 0 for the dock area gives the spare height to the viewports.
    layout->addWidget(m_pViewports, 1);
    m_pDockArea = new QWidget(this);
    m_pDockArea->setObjectName(QStringLiteral("m_pDockArea"));
    m_pDockLayout = new QVBoxLayout(m_pDockArea);
    m_pDockLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pDockArea, 0);
}

NGCentralWidget::~NGCentralWidget() = default;

void NGCentralWidget::AddToDockArea(QWidget* widget, bool newLine, int offset, int width,
                                    int height)
{
    if (!widget)
        return;
    // Dropping the earlier entry turns a repeated add into a move to the end, with the new line,
    // offset and extent. The loop must stop after the erase, which invalidates its iterator.
    for (auto it = m_dockEntries.begin(); it != m_dockEntries.end(); ++it)
        if (it->widget == widget)
        {
            m_dockEntries.erase(it);
            break;
        }
    if (widget->parentWidget() != m_pDockArea)
    {
        // A widget given a parent is hidden until shown again.
        const bool hidden = widget->isHidden();
        widget->setParent(m_pDockArea);
        widget->setVisible(!hidden);
    }
    // Values are normalised here: an offset of -5 is stored as 0 and a width of 0 as -1, meaning
    // no request.
    m_dockEntries.push_back({widget, newLine, offset > 0 ? offset : 0, width > 0 ? width : -1,
                             height > 0 ? height : -1});
    LayOutDockArea();
}

bool NGCentralWidget::IsOnNewLine(const QWidget* widget) const
{
    for (size_t i = 0; i < m_dockEntries.size(); ++i)
        if (m_dockEntries[i].widget == widget)
            return i == 0 || m_dockEntries[i].newLine;
    return false;
}

void NGCentralWidget::LayOutDockArea()
{
    // The lines are made anew; their widgets stay children of the area.
    while (QLayoutItem* item = m_pDockLayout->takeAt(0))
    {
        // takeAt hands the item over to the caller, so the items inside a line are deleted before
        // the line itself. Deleting a widget's item leaves the widget alive.
        if (QLayout* line = item->layout())
            while (QLayoutItem* inLine = line->takeAt(0))
                delete inLine;
        delete item;
    }
    QHBoxLayout* line = nullptr;
    for (const DockEntry& entry : m_dockEntries)
    {
        // The pointer becomes null when the widget is destroyed elsewhere; such an entry stays in
        // the list and is passed over.
        if (!entry.widget)
            continue;
        // The first live widget opens a line whatever its flag says: flags false, false, true give
        // two lines, with the first two widgets sharing one.
        if (!line || entry.newLine)
        {
            line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            m_pDockLayout->addLayout(line);
        }
        if (entry.offset > 0)
            line->addSpacing(entry.offset);
        line->addItem(new ng_central_widget::ExtentItem(entry.widget, entry.width, entry.height));
    }
}
