// A stack of widgets known by ids, as the workspace pages keep one page
// or tree per view case (or per results list) and raise them by id.
#ifndef NGWIDGETSTACK_H
#define NGWIDGETSTACK_H

#include <QStackedWidget>

#include <map>

class NGWidgetStack : public QStackedWidget
{
    Q_OBJECT
  public:
    NGWidgetStack(QWidget* parent, const char* name);
    ~NGWidgetStack() override;

    void AddWidget(QWidget* widget, int id);
    QWidget* Widget(int id) const;
    // -1 for a widget the stack does not know.
    int ID(QWidget* widget) const;
    bool HasID(QWidget* widget) const { return m_ids.count(widget) > 0; }
    void RaiseWidget(QWidget* widget) { setCurrentWidget(widget); }
    // Takes the widget out (it is not deleted).
    void RemoveWidget(QWidget* widget);

  private:
    void Forget(QObject* object);
    std::map<QWidget*, int> m_ids;
};

#endif
