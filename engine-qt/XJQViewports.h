// The frame that holds one to four view widgets in one of nine splitter
// layouts, gives the engine's views to them and frames the current view.
#ifndef XJQVIEWPORTS_H
#define XJQVIEWPORTS_H

#include <QColor>
#include <QFrame>

class QHBoxLayout;
class QSplitter;
class XJIntArray;
class XJQAPIViewWidget;
class XJView;
class XJViewManager;

// A thin box around one view widget: green around the current view, grey
// around the others.
class XJQVPWidgetContainer : public QFrame
{
    Q_OBJECT

  public:
    explicit XJQVPWidgetContainer(QWidget* parent = nullptr, const char* name = nullptr);

    void SetActive(bool active, bool force);
    void RefreshActive(bool force);
    bool IsActive() const { return m_bActive; }
    void SetShowFrame(bool show);
    bool GetShowFrame() const { return m_bShowFrame; }
    void SetFrameWidth(int width);
    int GetFrameWidth() const { return m_iFrameWidth; }
    QColor GetFrameColor() const;
    XJQAPIViewWidget* GetViewWidget() const { return m_pViewWidget; }
    XJView* GetView() const;
    // The widget laid out in the box (the viewports set it as they build).
    void SetViewWidget(XJQAPIViewWidget* widget);

  protected:
    void childEvent(QChildEvent* event) override;

  private:
    XJQAPIViewWidget* m_pViewWidget;
    bool m_bActive;
    bool m_bShowFrame;
    int m_iFrameWidth;
    QColor m_activeColor;
    QColor m_inactiveColor;
};

class XJQViewports : public QFrame
{
    Q_OBJECT

  public:
    explicit XJQViewports(QWidget* parent = nullptr, const char* name = nullptr);

    virtual void SetLayoutByID(int id, XJViewManager* viewManager, bool keepShownViews);
    virtual void SetLayout(bool split, int orientation, bool firstSub, bool secondSub,
                           XJViewManager* viewManager, bool keepShownViews);
    virtual void AssignViews(XJViewManager* viewManager, XJIntArray* viewIDs,
                             XJIntArray* preferredIDs);
    virtual void RefreshActiveViewState();
    // When no viewport shows the current view, the view used last among
    // those shown becomes current, so that what the commands act on and
    // an export draws is a view on screen, with its mark. True when the
    // current view changed.
    bool KeepCurrentViewShown(XJViewManager* viewManager);
    virtual int BuildLayout(bool split, int orientation, bool firstSub, bool secondSub);
    virtual XJQAPIViewWidget* CreateViewWidget(QWidget* parent, int index);
    virtual XJQVPWidgetContainer* CreateContainer(QWidget* parent, int index);

    int GetLayoutID() const { return m_iLayoutID; }
    int GetNumViewWidgets() const;
    XJQAPIViewWidget* GetViewWidget(int index) const { return m_pViewWidgets[index]; }
    XJQVPWidgetContainer* GetContainer(int index) const { return m_pContainers[index]; }
    XJView* GetView(int index) const;
    XJQAPIViewWidget* GetViewWidgetAt(int row, int column) const;
    int FindViewWidgetIndex(int viewID) const;
    XJQAPIViewWidget* FindFreeViewWidget() const;
    void RepaintAll();
    // Each viewport box takes the title of the view it shows (none when
    // empty).
    void RefreshTitles();
    void SetUseContainers(bool on) { m_bUseContainers = on; }

  protected slots:
    void slotRefreshActiveViewStateFromAPI();

  protected:
    bool m_bUseContainers;

  private:
    QWidget* AddPane(QWidget* parent, int index);

    int m_iLayoutID;
    XJQAPIViewWidget* m_pViewWidgets[4];
    XJQVPWidgetContainer* m_pContainers[4];
    QSplitter* m_pSplitterMain;
    QSplitter* m_pSplitterSub1;
    QSplitter* m_pSplitterSub2;
    QHBoxLayout* m_pLayout;
};

#endif
