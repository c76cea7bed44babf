// The base of the property pane's widgets: bound to one property info, it
// shows what the pane pushes, notes that the user changed it, and says by
// a signal when the change is complete. It never touches the objects.
#ifndef NGPWBASE_H
#define NGPWBASE_H

#include <QWidget>

class NGPropInfo;

// The kinds of item a pick asks for (1 node, 4 element, 5 element node,
// 11 3D coordinate).
typedef int XJItemType;

class NGPWBase : public QWidget
{
    Q_OBJECT

  public:
    explicit NGPWBase(QWidget* parent, const char* name = nullptr);
    ~NGPWBase() override;

    virtual void SetPropInfo(NGPropInfo* info);
    virtual void SetUndefined(bool undefined) = 0;
    virtual void SetPickActive(bool) {}

    QSize sizeHint() const override;

    NGPropInfo* GetPropInfo() const { return m_pPropInfo; }
    int GetWidgetKind() const;
    int GetPropertyID() const;
    bool HasPropertyID(int id) const;
    bool IsUndefined() const { return m_bUndefined; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

  signals:
    void signalWidgetValueChanged(NGPWBase* widget);
    void signalWidgetPickButtonPressed(NGPWBase* widget, XJItemType itemType);

  protected:
    // A user change: modified and no longer undefined.
    void MarkChanged()
    {
        m_bModified = true;
        m_bUndefined = false;
    }
    void EmitChanged() { emit signalWidgetValueChanged(this); }
    void CommitIfModified()
    {
        if (m_bModified)
            EmitChanged();
    }
    // Loss of focus of a watched inner editor reaches OnEditorFocusOut.
    void WatchFocus(QWidget* editor);
    // True when the focus moved to another of this widget's own children:
    // going from one of its fields to the next commits nothing.
    bool FocusStaysInside(const QObject* losing) const;
    virtual void OnEditorFocusOut(QObject*) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool m_bModified;
    NGPropInfo* m_pPropInfo;
    bool m_bUndefined;
};

#endif
