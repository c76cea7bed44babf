// The info box's texts gathered from the view, its frame set and database;
// kept apart so the info box itself does not depend on the view.
#include "XJOInfoBox.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOIdArrays.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <cstdio>

namespace xjview_info_box
{
// The result is cut to 127 characters plus the terminator. The text goes to snprintf as its
// format, so one asking for another argument type would read a value that was never passed; "%g"
// replaces it then.
XJString Formatted(const XJString& format, float value)
{
    // The manager's format is checked to take one floating number.
    const char* f = XJDrawContext::IsSafeNumberFormat(~format) ? ~format : "%g";
    char buffer[128];
    snprintf(buffer, sizeof(buffer), f, double(value));
    return XJString(buffer);
}

// ID 12 gives "[12] " with a trailing blank, so callers can append a name directly; with IDs
// switched off the prefix is empty.
XJString WithID(bool showIDs, int id)
{
    return showIDs ? XJString::Format("[%d] ", id) : XJString();
}

// Skips null entries and returns the first match, or null if none has the ID. The pointer is the
// list's own element, so callers must not delete it.
const XJDataResultInfo* FindInfo(const XJDataResultInfoINPArray& list, int id)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] && list[i]->GetID() == id)
            return list[i];
    return nullptr;
}
} // namespace xjview_info_box

// The title and application name are set even without a frame set. The remaining texts need at
// least one frame and a database with metadata.
void XJInfoBox::UpdateTexts(XJView& view, XJFrameSet* frameSet, int frameIndex)
{
    using namespace xjview_info_box;
    m_viewTitle = view.GetTitle();
    m_appName = XJAPIGetAppName();
    ClearInfo();
    if (!frameSet || frameSet->GetNumFrames() == 0)
        return;
    XJDatabase* database = frameSet->GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!database || !meta)
        return;
    m_databaseName = database->GetName();
    m_analysisTitle = meta->m_sAnalysisTitle;
    const XJString format =
        view.GetViewManager() ? view.GetViewManager()->GetNumberFormat() : XJString("%g");

    // An index out of range gives a null frame rather than an error: no models are listed, and
    // results keep their names but get no range text.
    const XJFrame* frame = frameIndex >= 0 && frameIndex < frameSet->GetNumFrames()
                               ? frameSet->GetFrame(frameIndex)
                               : nullptr;
    const XJDataState* state = frame ? frame->GetDataState() : nullptr;
    if (state)
    {
        for (int i = 0; i < state->GetNumFEMModels(); ++i)
        {
            const XJDataFEMModel* model = state->GetFEMModel(i);
            if (!model)
                continue;
            const int id = model->GetID();
            XJString line = WithID(m_bShowIDs, id);
            for (int k = 0; k < meta->m_apFEMModelInfo.GetNumItems(); ++k)
            {
                const XJDataFEMModelInfo* info = meta->m_apFEMModelInfo[k];
                if (info && info->GetID() == id)
                {
                    line += info->GetName();
                    break;
                }
            }
            // A model without a matching info still shows as "[3] " when IDs are on; with IDs off
            // its line is blank and is dropped.
            if (!line.IsBlank())
                m_modelLines.Add(line);
        }
    }

    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    if (!generator)
        return;
    // kind 0 scalar, 1 vector, 2 displacement
    auto add = [&](const char* prefix, int kind, const XJResultID& key)
    {
        const XJDataResultInfoINPArray& list =
            kind == 0 ? meta->m_apScalarInfo
                      : (kind == 1 ? meta->m_apVectorInfo : meta->m_apDisplacementInfo);
        const XJDataResultInfo* info = FindInfo(list, key.resultID);
        XJString name = WithID(m_bShowIDs, key.resultID);
        name += info ? info->GetName() : XJString("???");
        XJString text;
        XJFloatRangeIds range;
        range.SetUndefined();
        bool ok = false;
        if (info && state)
        {
            if (kind == 0)
                ok = state->GetScalarRange(-1, key, range, info->m_mappingType);
            else if (kind == 1)
                ok = state->GetVectorRange(-1, key, range);
            else
                ok = state->GetDisplacementRange(-1, key.resultID, range);
        }
        // The temporary strings live until the end of this statement, long enough for Format to
        // read them. With "%g", 0.5 and 2 give "min: 0.5  max: 2".
        if (ok && !range.IsUndefined())
            text = XJString::Format("min: %s  max: %s", ~Formatted(format, range.min),
                                    ~Formatted(format, range.max));
        // Added even when the text is empty, so a selected result stays listed without a range.
        AddResult(XJString(prefix), name, text);
    };
    // Zero counts as a selected result; a negative ID skips the entry.
    if (generator->GetFringeResultID().resultID >= 0)
        add("Frin:", 0, generator->GetFringeResultID());
    if (generator->GetContourResultID().resultID >= 0)
        add("Cont:", 0, generator->GetContourResultID());
    const XJResultIDArray& vectors = generator->GetVectorResultIDs();
    for (int i = 0; i < vectors.GetNumItems(); ++i)
        add("Vec:", 1, vectors.Get(i));
    // The generator gives a bare ID here, so it is wrapped to fit the lambda's key; the
    // displacement branch reads only resultID, never the -1.
    if (generator->GetDisplacementResultID() >= 0)
        add("Disp:", 2, XJResultID(generator->GetDisplacementResultID(), -1));
}
