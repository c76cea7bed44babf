// The "Object Properties" pane: the selected objects of one object class on
// tabs, one widget per property, applied at once or with Apply. The pane
// never writes to the engine: values go through the object class.
#ifndef NGPROPERTIESWIDGET_H
#define NGPROPERTIESWIDGET_H

#include "NGObjectList.h"
#include "NGPWBase.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <QScrollArea>
#include <QWidget>

#include <vector>

class NGObjectClass;
class NGObjectClassManager;
class NGPropInfo;
class NGPropVal;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;

// A frameless scroll view whose one child is fitted to the viewport.
class NGScrolledWidgetView : public QScrollArea
{
    Q_OBJECT
  public:
    NGScrolledWidgetView(QWidget* parent, const char* name);
    QWidget* GetBigWidget() const { return m_pBigWidget; }

  private:
    QWidget* m_pBigWidget;
};

class NGBannerLabel : public QWidget
{
    Q_OBJECT
  public:
    explicit NGBannerLabel(QWidget* parent);
    void SetText(const XJString& text);
    QString GetText() const;
    QSize sizeHint() const override;

  private:
    QLabel* m_pLabel;
};

using NGWidgetBaseIDPtrArray = std::vector<NGPWBase*>;

class NGPropertiesWidget : public QWidget
{
    Q_OBJECT

  public:
    NGPropertiesWidget(QWidget* parent, const char* name);
    ~NGPropertiesWidget() override;

    void Refresh();
    void RefreshWidgetByID(int propertyID, bool pushValue);
    NGObjectClass* GetObjectClass() const { return m_pObjectClass; }
    void SetPickActive(int propertyID, bool on);
    void ShowPage(int index);
    XJString GetHelpPage() const;
    void FillObjectList();
    // Lets go of the class shown, its widgets and the object list at once:
    // the project they belong to is about to go.
    void ReleaseProject();
    void HideControls();
    void ShowControls();
    void RefreshInfoTab();

    // For the pane's users and tests: what it shows.
    NGPWBase* GetPropWidget(int index) const;
    QLabel* GetPropLabel(int index) const;
    QTabWidget* GetTabWidget() const { return m_pTabWidget; }
    QComboBox* GetComboBox() const { return m_pCombo; }
    QCheckBox* GetAutoApplyCheck() const { return m_pCheckAutoApply; }
    QPushButton* GetApplyButton() const { return m_pBtnApply; }
    NGBannerLabel* GetBanner(int tab) const;
    bool IsAutoApply() const { return m_bAutoApply; }
    const NGObjectTypeAndIDPtrArray& GetEntries() const { return m_entries; }

    // Which classes the pane works on: the project's global classes on the
    // workspace and plots pages, else those of the active view case.
    virtual NGObjectClassManager* GetObjectClassManager() const;

  public slots:
    void slotCurrentTabChanged(int index);
    void slotComboBoxItemActivated(int index);
    void slotComboBoxItemHilighted(int index);
    void slotSelectMultipleObjectsDlg();
    void slotSelectAllObjects();
    void slotAutoApplyCheckChanged(int iState);
    void slotApplyBtnClicked();
    void slotPropWidgetValueChanged(NGPWBase* pPropWidget);
    void slotPropWidgetPickButtonPressed(NGPWBase* pPropWidget, XJItemType itemType);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Errors go to the program's message window; tests listen here.
    virtual void ReportError(const XJString& text);
    virtual void Beep();
    // The multiple-selection list; false when cancelled. ids in, chosen out.
    virtual bool RunSelectDialog(const XJString& title, const XJStringArray& names,
                                 const XJIntArray& ids, bool single, XJIntArray& chosen);

  private:
    void SetObjectClass(NGObjectClass* objectClass);
    // The object list of the class shown and of the manager's classes.
    void FillObjectListFrom(NGObjectClassManager* manager);
    void Clear();
    void BuildWidgets();
    NGPWBase* CreatePropWidget(NGPropInfo* info, QWidget* parent, bool* separateLabel);
    void UpdateBanner();
    void SetBannerText(const XJString& text);
    void RefreshWidget(int index, bool pushValue);
    void PushValue(NGPWBase* widget, const NGPropVal* value, bool allEqual, QLabel* label,
                   bool* done);
    NGPropVal* CreateValueFromWidget(NGPWBase* widget);
    int FindWidgetIndex(int propertyID) const;
    bool IsWidgetVisible(int index) const;
    void ApplyModifiedWidgets();
    bool IsOwnWidget(const NGPWBase* widget) const;
    // The class shown while its manager still holds it; else none.
    NGObjectClass* ShownClass();

    NGObjectTypeAndIDPtrArray m_entries;
    std::vector<NGBannerLabel*> m_banners;
    NGWidgetBaseIDPtrArray m_widgets;
    std::vector<QLabel*> m_labels;
    std::vector<int> m_widgetTabs; // tab position of each widget, -1 none
    NGObjectClass* m_pObjectClass;
    int m_iClassType;
    int m_iSubtypeMask;
    bool m_bAutoApply;
    // A press on the object list's read-only text, waiting for its release.
    bool m_bTextPressed = false;

    QWidget* m_pComboWidget;
    QComboBox* m_pCombo;
    QPushButton* m_pBtnSelMultiple;
    QPushButton* m_pBtnSelAll;
    QTabWidget* m_pTabWidget;
    QCheckBox* m_pCheckAutoApply;
    QPushButton* m_pBtnApply;
};

#endif
