// What the three sources of the project file share: the method names of
// its error locations, the property-group types it stores, and the
// managers and messages it reaches.
#ifndef NGPROJECTFILESHARED_H
#define NGPROJECTFILESHARED_H

#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"

#include "XJOString.h"
#include "XJOXmlDocument.h"

class NGObjectClass;
class NGPropertiesObject;
class TiXmlElement;
class TiXmlNode;

namespace ng_project_file
{

constexpr const char* kSave = "NGProject::Save()";
constexpr const char* kOpen = "NGProject::Open()";

enum GroupType
{
    kAnimationControlGroup = 103,
    kAnimationFrameGroup = 104,
    kNavigationGroup = 105,
    kFrameGeneratorGroup = 114
};

inline TiXmlElement* AddElement(TiXmlNode* parent, const char* name)
{
    return XJXmlElement::AddTextElement(parent, name, "");
}

inline void Warn(const XJString& text)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowWarning(text, false);
}

inline NGViewCaseManager* ViewCaseManager(NGApplication* application)
{
    return application ? dynamic_cast<NGViewCaseManager*>(application->GetFrameSetManager())
                       : nullptr;
}

inline NGViewManager* ViewManager(NGApplication* application)
{
    return application ? dynamic_cast<NGViewManager*>(application->GetViewManager()) : nullptr;
}

// NGProjectFilePlots.cpp: one "Plot2D" element with its curves, and back.
bool SavePlot(TiXmlElement* root, NGPropertiesObject* object);
bool RestorePlot(NGObjectClass* plots, const TiXmlElement* element);

} // namespace ng_project_file

#endif
