// What the engine learns of an opened analysis: its title and description,
// one state per step with the time of the step's comment, and the geometry of
// each model per state (its own where the part is remeshed).
#include "NGForgeReader.h"
#include "NGForgeText.h"

#include "XJOError.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace ng_forge_meta
{
using ng_forge_text::Lower;
using ng_forge_text::Trim;
} // namespace ng_forge_meta

using namespace ng_forge_meta;

// Understands two forms of comment. With "t" (either case) before the first '=', the time is the
// text after it up to a '/', so "T = 0.25 / 12" gives 0.25. Otherwise the second blank-separated
// word is taken without its commas, so "Increment 12.5, hot" gives 12.5.
float NGForgeReader::GetCommentTime(const XJString& comment)
{
    const std::string text = ~comment;
    std::string time;
    const size_t eq = text.find('=');
    if (eq != std::string::npos && Lower(Trim(text.substr(0, eq))) == "t")
    {
        const size_t slash = text.find('/', eq + 1);
        time = text.substr(eq + 1, slash == std::string::npos ? std::string::npos
                                                               : slash - eq - 1);
    }
    else
    {
        std::istringstream words(text);
        std::string word;
        words >> word;
        // Must be emptied first: when the comment holds a single word, the next extraction fails
        // before it touches the string, and the first word would be taken for the time.
        word.clear();
        words >> word;
        for (char c : word)
            if (c != ',')
                time += c;
    }
    // atof gives 0 for text that does not begin with a number, so a comment without a time yields
    // time 0 and no error.
    return float(atof(Trim(time).c_str()));
}

// Reads the first .INFO block of state 0 and answers false only for "remeshing = 0". A file that
// does not open, a missing block, another key or another value all leave the answer at true, which
// makes the geometries keep a mesh per state.
bool NGForgeReader::GetRemeshingFlag(bool die)
{
    FILE* in = die ? OpenDieResultFile(0) : OpenResultFile(0, 0, 0);
    if (!in)
        return true;
    bool flag = true;
    XJString text;
    if (FindBlock(in, ".INFO") && ReadBlockToChar(in, text))
    {
        const std::string info = ~text;
        const size_t eq = info.find('=');
        if (eq != std::string::npos && Lower(Trim(info.substr(0, eq))) == "remeshing")
            flag = Trim(info.substr(eq + 1)) != "0";
    }
    ReleaseFile(in);
    return flag;
}

bool NGForgeReader::GetStateMetaData(XJFRList<XJFRStateInfo>& states)
{
    const char* method = "NGForgeReader::GetStateMetaData";
    // Kind 6 is the .may mesh of GetFileKind. It gets one fixed state with ID 0, and neither the
    // steps nor a result file are consulted.
    if (m_iFileKind == 6)
    {
        std::unique_ptr<XJFRStateInfo> state(new (std::nothrow) XJFRStateInfo);
        if (!state)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        state->m_iID = 0;
        state->m_sName = "Step No. 1";
        if (states.Add(state.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The list owns the state only once Add has succeeded. Until then the unique_ptr keeps it,
        // so the error return above frees it.
        state.release();
        return true;
    }
    // Both flags are read once, ahead of the states, because the geometry IDs chosen below for
    // each state depend on m_bPerStateMeshes.
    const bool partFlag = GetRemeshingFlag(false);
    const bool dieFlag = GetRemeshingFlag(true);
    for (auto& geometry : m_geometries)
    {
        const int kind = geometry->GetType();
        // Die results follow the flag of the die result file and the other kinds that of the
        // analysis file. Marking grids are left out and keep the value they already have.
        if (kind == NGForgeDR3)
            geometry->m_bPerStateMeshes = dieFlag;
        else if (kind != NGForgeMRK)
            geometry->m_bPerStateMeshes = partFlag;
    }
    // The model IDs are the indices into m_geometries and serve all states. The ids array built
    // per state must stay parallel to it, with one entry per geometry in the same order.
    XJIntArray models;
    for (int g = 0; g < GetNumGeometries(); ++g)
        models.Add(g);
    for (size_t j = 0; j < m_steps.size(); ++j)
    {
        std::unique_ptr<XJFRStateInfo> state(new (std::nothrow) XJFRStateInfo);
        if (!state)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The ID is the position in m_steps, while the name shows the step number: with steps 10
        // and 20 the second state has ID 1 and the name "Step No. 20".
        state->m_iID = int(j);
        state->m_sName.SetFormat("Step No. %d", m_steps[j]);
        if (FILE* in = OpenResultFile(int(j), 0, 0))
        {
            XJString comment;
            // One record of the block is skipped before the text is read. GetMetaData reads its
            // title from the same kind of block without this skip, so the two take different text.
            if (FindBlock(in, ".COMMENT") && SkipRecord(in) && ReadBlockToChar(in, comment))
            {
                // The comment replaces the step name and supplies the time. A state whose file or
                // comment cannot be read keeps "Step No. n" and gets no reference value here.
                state->m_sName = comment;
                state->m_fReferenceValue = GetCommentTime(comment);
                state->m_iReferenceType = 1;
            }
            ReleaseFile(in);
        }
        XJIntArray ids;
        for (const auto& geometry : m_geometries)
        {
            const int kind = geometry->GetType();
            // A geometry has its own mesh in state j only if it is flagged so, has files and is of
            // a kind that is stored per step. Otherwise its ID is 0 in all states, so they share
            // one mesh, in line with NGForgeFile::StateIndex.
            const bool own = geometry->m_bPerStateMeshes && geometry->GetNumFiles() > 0 &&
                             (IsAnalysisKind(kind) || kind == NGForgeDR3 || kind == NGForgeMRK);
            ids.Add(own ? int(j) : 0);
        }
        state->SetGeometries(&models, &ids);
        if (states.Add(state.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        state.release();
    }
    return true;
}

XJString NGForgeReader::GetAnalysisTypeName() const
{
    if (m_geometries.empty())
        return "";
    // The analysis decides the name even if it is not first in the list. Without one the first
    // geometry does, so a die file opened alone is still named.
    const NGForgeGeometry* analysis = GetAnalysisGeometry();
    switch ((analysis ? analysis : m_geometries[0].get())->GetType())
    {
    case NGForgeFG3:
        return Translate("FORGE3 simulation", "");
    case NGForgeFR3:
        return Translate("TFORM3 simulation", "");
    case NGForgeIN3:
        return Translate("REM3D simulation", "");
    case NGForgeTH3:
        return Translate("THERCAST simulation", "");
    case NGForgeFG2:
        return Translate("FORGE2 simulation", "");
    case NGForgeDIE:
        return Translate("Die file (.die)", "");
    case NGForgeOUT:
        return Translate("Die file (.out)", "");
    case NGForgeDR3:
        return Translate("Die result file (.dr3)", "");
    case NGForgeMRK:
        return Translate("Marking grid", "");
    case NGForgeMAY:
        return Translate("Initial mesh (.may)", "");
    default:
        return Translate("Unknown", "");
    }
}

bool NGForgeReader::GetMetaData(XJFRMetaData* metaData, XJProgress*)
{
    if (!metaData)
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::GetMetaData"), kErrIllegalParameters);
    metaData->m_iAnalysisType = 1;
    metaData->m_sLoadCaseHeading = Translate("Time", "");
    // The calls run in this order and the first failure ends the method, leaving title and
    // description unset.
    if (!GetGeometryMetaData(metaData) || !GetStateMetaData(metaData->m_apStateInfo) ||
        !GetResultMetaData(metaData->m_apResultInfo))
        return false;
    XJString title;
    if (FILE* in = OpenResultFile(0, 0, 0))
    {
        if (FindBlock(in, ".COMMENT"))
            ReadBlockToChar(in, title);
        ReleaseFile(in);
    }
    // Also covers the case where no analysis file could be opened, since the title is then still
    // empty.
    if (title.IsBlank())
        title = GetAnalysisTypeName();
    std::string description;
    const bool project = !m_sProjectName.IsBlank();
    const bool simulation = !m_sSimulationName.IsBlank();
    if (project)
        description += std::string(~Translate("Project", "")) + ": " + ~m_sProjectName;
    // The dash appears only between two parts: project P and simulation S give "Project: P -
    // Simulation: S" before translation, and either alone stands without a dash.
    if (project && simulation)
        description += " - ";
    if (simulation)
        description += std::string(~Translate("Simulation", "")) + ": " + ~m_sSimulationName;
    metaData->m_sAnalysisTitle = Trim(~title).c_str();
    metaData->m_sAnalysisDescription = Trim(description).c_str();
    return true;
}
