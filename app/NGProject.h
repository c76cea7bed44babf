// The project (workspace): owns the project-wide object classes and the
// plot manager, remembers its file, and on Clear empties the engine's
// managers so that the databases, view cases and views end with it.
#ifndef NGPROJECT_H
#define NGPROJECT_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"

#include <memory>

class NGApplication;
class NGGlobalOCManager;
class NGPlotManager;

class NGProject : public XJObject, public XJErrorBase
{
  public:
    explicit NGProject(NGApplication* application);
    ~NGProject() override;
    NGProject(const NGProject&) = delete;
    NGProject& operator=(const NGProject&) = delete;

    // The plot manager and the global object-class manager with its view,
    // view-case and plot classes.
    bool Create();
    // Create; with createDefaults the view cases "Case 1" .. "Case 4".
    bool CreateNew(bool createDefaults);
    // Deletes the databases, view cases and views of the engine's managers
    // and the project's own managers.
    void Clear();

    void SetFileName(const XJString& name) { m_sFileName = name; }
    const XJString& GetFileName() const { return m_sFileName; }
    NGGlobalOCManager* GetGlobalOCManager() const { return m_pGlobalOCManager.get(); }
    NGPlotManager* GetPlotManager() const { return m_pPlotManager.get(); }

  private:
    NGApplication* m_pApplication; // not owned
    XJString m_sFileName;
    std::unique_ptr<NGGlobalOCManager> m_pGlobalOCManager;
    std::unique_ptr<NGPlotManager> m_pPlotManager;
};

#endif
