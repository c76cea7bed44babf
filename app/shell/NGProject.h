// The project (workspace): owns the project-wide object classes and the
// plot manager, remembers its file, and on Clear empties the engine's
// managers so that the databases, view cases and views end with it.
#ifndef NGPROJECT_H
#define NGPROJECT_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"

#include <memory>

class CZipArchive;
class NGApplication;
class NGGlobalOCManager;
class NGPlotManager;
class NGPropertiesObject;
class TiXmlElement;
class XJProgress;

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

    // Restores the project from a project file into this empty project
    // (made by CreateNew without defaults). A failure leaves what was
    // restored up to it and the error on the project.
    bool Open(const XJString& fileName);
    // Writes the project to its file name. The archive is written beside
    // the target under a temporary name and takes the target's place only
    // once it is complete, so a failed save leaves the old file as it was.
    bool Save();

    // Tests only: Save fails as if the archive had refused its work right
    // after the given step (1 databases, 2 views, 3 cases, 4 the document
    // added, 5 the archive closed); 0 turns it off.
    static void InjectSaveFault(int step);

    void SetFileName(const XJString& name) { m_sFileName = name; }
    const XJString& GetFileName() const { return m_sFileName; }
    NGGlobalOCManager* GetGlobalOCManager() const { return m_pGlobalOCManager.get(); }
    NGPlotManager* GetPlotManager() const { return m_pPlotManager.get(); }

  private:
    bool SaveTo(const XJString& archivePath);
    bool SaveView(TiXmlElement* root, NGPropertiesObject* object);
    bool SaveCase(TiXmlElement* root, NGPropertiesObject* object);
    bool SaveViewports(TiXmlElement* root);
    bool OpenArchive(CZipArchive& archive, const XJString& fileName);
    bool RestoreViewsFirstPass(const TiXmlElement* root);
    bool RestoreCase(const TiXmlElement* element, XJProgress* progress);
    void RestoreViewports(const TiXmlElement* root);
    bool RestoreViewSecondPass(const TiXmlElement* element);

    NGApplication* m_pApplication; // not owned
    XJString m_sFileName;
    std::unique_ptr<NGGlobalOCManager> m_pGlobalOCManager;
    std::unique_ptr<NGPlotManager> m_pPlotManager;
    // The viewport layout and the views of viewports 1 to 4 as last read
    // from a file: what a save writes when there is no main window.
    int m_iViewportConfig;
    int m_aiViewportViews[4];
    // A case whose database is missing is restored unbound; the open goes
    // on and reports the first such case at its end.
    bool m_bUnboundCase;
};

#endif
