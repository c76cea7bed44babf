// The fold display: the fold files of the analysis become marking grids
// drawn as points, with the workpiece and the dies in the styles of the
// fold preferences; switched off, the grids go and the part styles that
// were in force come back.
#include "NGForgeReader.h"

#include "NGCMDatabase.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOProperties.h"
#include "XJOViewManager.h"

namespace ng_forge_folds
{
// The attributes switching the folds on changes, which switching them off
// puts back.
const int kSavedAttributes[] = {XJ_PB_PA_TRANSPARENT, XJ_PI_PA_DRAW_STYLE, XJ_PI_PA_ALPHA_FRONT,
                                XJ_PC_PA_AMBIENT_FRONT, XJ_PC_PA_DIFFUSE_FRONT};
// The part object class's properties the user interface is told of.
const int kChangedPartProperties[] = {64, 66, 75, 76, 68, 69};
const int kPartObjectKind = 8;

struct Look
{
    bool transparent;
    XJColor color;
    int drawStyle;
};

Look ReadLook(NGSettings* settings, const char* transparentKey, const char* colorKey,
              const char* styleKey)
{
    bool transparent = true;
    unsigned char r = 128, g = 128, b = 128;
    int style = 0;
    if (settings)
    {
        settings->ReadBool(transparentKey, transparent);
        settings->ReadColor(colorKey, r, g, b);
        settings->ReadInt(styleKey, style);
    }
    return Look{transparent, XJColor(r, g, b), style};
}

void SetColor(XJFrameSet& frameSet, const XJColor& color, int i)
{
    frameSet.SetPartAttributeColor(XJ_PC_PA_AMBIENT_FRONT, color, i, i);
    frameSet.SetPartAttributeColor(XJ_PC_PA_DIFFUSE_FRONT, color, i, i);
}

bool HoldsDatabase(XJDataManager* manager, const XJDatabase* database, int id)
{
    if (!manager)
        return false;
    const XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] == database && databases[i]->GetID() == id)
            return true;
    return false;
}

// Reloads the database as "database reload" does. False when the database
// is gone afterwards: a failed reload deletes it, and this reader with it.
bool Reload(XJDatabase* database)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return false;
    const int id = database->GetID();
    const XJString name = database->GetName();
    // Inside this command: the log gets "transvalor showfolds", which
    // repeats the reload, not a line of its own for it.
    handler->BeginCommand();
    handler->GetDatabaseModule().Reload(name, false);
    handler->EndCommand();
    return HoldsDatabase(NGGetDataManager(), database, id);
}
} // namespace ng_forge_folds

bool NGForgeReader::CmdShowFolds(const NGFEMReaderContext& context, NGFEMReaderActionResult&)
{
    using namespace ng_forge_folds;
    if (!HasFoldFiles())
        return true;
    // The context's application is the program's one: its managers are the
    // globals'.
    XJDatabase* database = context.m_pDatabase;
    if (!context.m_pApplication || !database)
        return false;
    NGSettings* settings = NGGetSettings();
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    if (m_bFoldsShown)
    {
        m_markingGrids.Remove(0, m_markingGrids.GetNumItems());
        if (!Reload(database))
            return false;
        for (int f = 0; frameSets && f < frameSets->m_apFrameSets.GetNumItems(); ++f)
        {
            XJFrameSet* frameSet = frameSets->m_apFrameSets[f];
            if (!frameSet || frameSet->GetDatabase() != database ||
                frameSet->GetNumPartAttributes() == 0)
                continue;
            const int n = frameSet->GetNumPartAttributes();
            for (int j = 0; j < n && j < GetNumSavedPartAttributes(); ++j)
                for (int id : kSavedAttributes)
                {
                    XJPropertyValue value(id);
                    if (m_savedPartAttributes[size_t(j)]->GetProperty(id, value))
                        frameSet->SetPartAttributesProperty(value, j, j);
                }
            frameSet->UpdatePartLegend();
        }
        m_bFoldsShown = false;
    }
    else
    {
        m_savedPartAttributes.clear();
        if (XJFrameSet* active = NGGetActiveViewCase())
            for (int i = 0; i < active->GetNumPartAttributes(); ++i)
            {
                std::unique_ptr<XJFrameSetPartAttributes> copy(new XJFrameSetPartAttributes);
                if (const XJFrameSetPartAttributes* source = active->GetPartAttributes(i))
                    copy->CopyFrom(*source);
                m_savedPartAttributes.push_back(std::move(copy));
            }
        const XJString directory = GetResultDirectory();
        const XJStringArray names = ListFiles(directory, "*_FOLDS_*.mrk");
        for (int i = 0; i < names.GetNumItems(); ++i)
        {
            const XJString base = directory + GetNumberedFileBase(names[i]);
            if (m_markingGrids.Find(base) < 0)
                m_markingGrids.Add(base);
        }
        if (!Reload(database))
            return false;
        int pointSize = 3;
        unsigned char r = 255, g = 255, b = 255;
        if (settings)
        {
            settings->ReadInt("Preferences/Transvalor/FoldsPointSize", pointSize);
            settings->ReadColor("Preferences/Transvalor/FoldsColor", r, g, b);
        }
        const Look die = ReadLook(settings, "Preferences/Transvalor/FoldsDieTransparent",
                                  "Preferences/Transvalor/FoldsDieColor",
                                  "Preferences/Transvalor/FoldsDieDrawStyle");
        const Look part = ReadLook(settings, "Preferences/Transvalor/FoldsPartTransparent",
                                   "Preferences/Transvalor/FoldsPartColor",
                                   "Preferences/Transvalor/FoldsPartDrawStyle");
        for (int f = 0; frameSets && f < frameSets->m_apFrameSets.GetNumItems(); ++f)
        {
            XJFrameSet* frameSet = frameSets->m_apFrameSets[f];
            if (!frameSet || frameSet->GetDatabase() != database ||
                frameSet->GetNumPartAttributes() == 0)
                continue;
            for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
            {
                int partID = 0, modelID = 0;
                if (const XJFrameSetPartAttributes* attributes = frameSet->GetPartAttributes(i))
                    attributes->GetPartIDs(&partID, &modelID);
                // The grids' own names lose the "_" after FOLDS ("Marking Grid
                // (x_FOLDS)"): the geometry the part comes from tells too.
                const NGForgeGeometry* geometry = GetGeometryAt(modelID);
                if (frameSet->GetPartName(i).ContainsNoCase("_FOLDS_") ||
                    (geometry && geometry->HoldsFoldLines()))
                {
                    frameSet->SetPartAttributeInt(XJ_PI_PA_DRAW_STYLE, 2, i, i);
                    frameSet->SetPartAttributeInt(XJ_PI_PA_POINT_SIZE, pointSize, i, i);
                    SetColor(*frameSet, XJColor(r, g, b), i);
                    continue;
                }
                // FEM models are numbered by geometry: all but the first are dies.
                const Look& look = modelID != 0 ? die : part;
                frameSet->SetPartAttributeInt(XJ_PI_PA_DRAW_STYLE, look.drawStyle, i, i);
                frameSet->SetPartAttributeBool(XJ_PB_PA_TRANSPARENT, look.transparent, i, i);
                SetColor(*frameSet, look.color, i);
                if (look.transparent)
                    frameSet->SetPartAttributeInt(XJ_PI_PA_ALPHA_FRONT, 75, i, i);
            }
            frameSet->UpdatePartLegend();
        }
        m_bFoldsShown = true;
    }
    if (NGUILink* link = NGGetUILink())
        for (int id : kChangedPartProperties)
            link->ObjectPropertyChanged(kPartObjectKind, id);
    if (XJViewManager* views = XJAPIGetViewManager())
        views->RedrawAllViews(false);
    WriteCommandEcho(context, "showfolds");
    return true;
}
