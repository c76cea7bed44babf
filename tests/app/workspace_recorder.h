// A command handler that only records the lines the workspace sends it,
// installed for the workspace's commands while it lives.
#pragma once

#include "NGWorkspaceCommands.h"
#include "XJOCommandHandlerBase.h"

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace workspace_recorder
{
class Recorder : public XJCommandHandlerBase
{
  public:
    explicit Recorder(unsigned int result = 256) : XJCommandHandlerBase(nullptr), m_result(result)
    {
        NGWorkspaceCommands::SetHandler(this);
    }
    ~Recorder() override { NGWorkspaceCommands::SetHandler(nullptr); }
    unsigned int Execute(const XJString& line, XJCommandItem*, const XJString&) override
    {
        lines.emplace_back(~line);
        return m_result;
    }
    std::vector<std::string> lines;

  private:
    unsigned int m_result;
};

// Shows the widget and paints it once now.
inline void Paint(QWidget* widget)
{
    if (!widget->isVisible())
        widget->show();
    widget->repaint();
    QApplication::processEvents();
}
} // namespace workspace_recorder
