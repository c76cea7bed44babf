#include "NGCommandVariables.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOPath.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOView.h"
#include "XJOViewManager.h"

namespace ng_command_variables
{
struct Variable
{
    const char* name;
    const char* description;
};

const Variable kVariables[] = {
    {"$(DatabaseFileName)", "Database file name"},
    {"$(DatabaseFolder)", "Database folder"},
    {"$(CurrentStateID)", "Current state (ID)"},
    {"$(CurrentStateName)", "Current state (Name)"},
    {"$(CurrentStateIndex)", "Current state (Index)"},
    {"$(SelectedNodeID)", "Selected node"},
    {"$(SelectedPartName)", "Selected part name"},
    {"$(TemporaryFolder)", "Temporary folder"},
};
const unsigned int kNumVariables = sizeof kVariables / sizeof kVariables[0];

NGCommandVariableContextSource g_source = nullptr;

XJString Value(unsigned int index, const NGCommandVariableContext& c)
{
    switch (index)
    {
    case 0:
        return c.hasDatabaseFile ? XJFileGetFileName(c.databaseFile, true) : XJString("");
    case 1:
        return c.hasDatabaseFile ? XJFileGetDirectory(c.databaseFile, true) : XJString("");
    case 2:
        return c.hasFrame ? XJString::Format("%d", c.frameID) : XJString("");
    case 3:
        if (c.hasFrame && c.hasDatabase)
            for (int i = 0; i < c.stateInfoIDs.GetNumItems() && i < c.stateNames.GetNumItems(); ++i)
                if (c.stateInfoIDs[i] == c.frameID)
                    return c.stateNames[i];
        return XJString("");
    case 4:
    {
        if (!c.hasFrame || !c.hasDatabase)
            return XJString("");
        int position = 0;
        for (int i = 0; i < c.stateIDs.GetNumItems(); ++i)
            if (c.stateIDs[i] == c.frameID)
            {
                position = i + 1;
                break;
            }
        return XJString::Format("%d", position);
    }
    case 5:
        return c.hasSelection ? c.lastSelectedItem : XJString("-1");
    case 6:
        return c.hasSelectedPart ? c.selectedPartName : XJString("<no part>");
    default:
        return XJString("/tmp/");
    }
}

// One parameter of the argument text, expanded. A double quote cannot be
// part of a parameter (the parser takes quotes away), so inserted values
// lose theirs; a parameter that gains the separator from a value is quoted
// whole, so that it stays one parameter.
XJString ExpandParameter(const XJString& parameter, const XJString* values, const bool* used,
                         char separator, bool& expanded)
{
    XJString text(parameter);
    bool addsSeparator = false;
    for (unsigned int i = 0; i < kNumVariables; ++i)
    {
        if (!used[i] || !text.Contains(XJString(kVariables[i].name)))
            continue;
        XJString value(values[i]);
        value.RemoveChar('"');
        addsSeparator = addsSeparator || value.Find(separator) >= 0;
        text.Replace(XJString(kVariables[i].name), value);
        expanded = true;
    }
    if (!addsSeparator)
        return text;
    // Keep the blanks around the parameter outside the quotes.
    int first = 0;
    int last = text.GetLength();
    while (first < last && (~text)[first] == ' ')
        ++first;
    while (last > first && (~text)[last - 1] == ' ')
        --last;
    XJString inner = text.Mid(first, last - first);
    inner.RemoveChar('"');
    return text.Left(first) + "\"" + inner + "\"" + text.Mid(last);
}
} // namespace ng_command_variables

XJString NGCommandVariableName(unsigned int index)
{
    return index < ng_command_variables::kNumVariables
               ? XJString(ng_command_variables::kVariables[index].name)
               : XJString("");
}

XJString NGCommandVariableDescription(unsigned int index)
{
    return index < ng_command_variables::kNumVariables
               ? XJString(ng_command_variables::kVariables[index].description)
               : XJString("");
}

NGCommandVariableContextSource
NGSetCommandVariableContextSource(NGCommandVariableContextSource source)
{
    const NGCommandVariableContextSource previous = ng_command_variables::g_source;
    ng_command_variables::g_source = source;
    return previous;
}

NGCommandVariableContext NGGatherCommandVariableContext()
{
    if (ng_command_variables::g_source)
        return ng_command_variables::g_source();
    NGCommandVariableContext context;
    // The current frame of the engine's current view, whatever case it
    // belongs to.
    if (XJViewManager* views = NGGetViewManager())
        if (XJView* view = views->GetCurrentView())
            if (XJFrame* frame = view->GetCurrentFrame())
            {
                context.hasFrame = true;
                context.frameID = frame->GetFrameID();
            }
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase)
        return context;
    if (const XJDatabase* database = viewCase->GetDatabase())
    {
        if (database->GetFileNames().GetNumItems() > 0)
        {
            context.hasDatabaseFile = true;
            context.databaseFile = database->GetFileNames()[0];
        }
        if (const XJDatabaseMetaData* meta = database->GetMetaData())
        {
            context.hasDatabase = true;
            meta->GetStateIDs(&context.stateIDs);
            for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
                if (const XJDataStateInfo* info = meta->m_apStateInfo[i])
                {
                    context.stateInfoIDs.Add(info->m_iID);
                    context.stateNames.Add(info->m_sName);
                }
        }
    }
    if (const XJSelectionManager* selection = viewCase->GetSelectionManager())
    {
        const int count = selection->GetNumItems();
        if (count > 0 && selection->GetItem(count - 1))
        {
            context.hasSelection = true;
            context.lastSelectedItem =
                XJSelectItemText(*selection->GetItem(count - 1), selection->GetItemType());
        }
    }
    NGViewCaseOCManager* classes = viewCase->GetOCManager();
    if (const NGObjectClass* parts = classes ? classes->FindByType(NGPropertiesObject::kPart) : nullptr)
    {
        const int first = parts->FindNextSelectedObject(0);
        if (NGPropertiesObject* part = first >= 0 ? parts->GetPropertiesObject(first) : nullptr)
        {
            context.hasSelectedPart = true;
            context.selectedPartName = part->GetName();
        }
    }
    return context;
}

XJString NGExpandCommandVariables(const XJString& text, char separator)
{
    if (text.Find('$') < 0)
        return XJString("");
    return NGExpandCommandVariablesWith(text, NGGatherCommandVariableContext(), separator);
}

XJString NGExpandCommandVariablesWith(const XJString& text, const NGCommandVariableContext& context,
                                      char separator)
{
    using namespace ng_command_variables;
    if (text.Find('$') < 0)
        return XJString("");
    // Every value is ready, so that a value holding the name of a later
    // variable has it replaced in that variable's turn.
    XJString values[kNumVariables];
    bool used[kNumVariables] = {};
    bool any = false;
    for (unsigned int i = 0; i < kNumVariables; ++i)
    {
        any = any || text.Contains(XJString(kVariables[i].name));
        used[i] = true;
        values[i] = Value(i, context);
    }
    if (!any)
        return XJString("");

    // Parameter by parameter, as the parser splits them: at separators
    // outside double quotes.
    XJString result;
    XJString parameter;
    bool quoted = false;
    bool expanded = false;
    const char* p = ~text;
    for (; *p; ++p)
    {
        if (*p == '"')
            quoted = !quoted;
        if (*p == separator && !quoted)
        {
            result += ExpandParameter(parameter, values, used, separator, expanded);
            result += *p;
            parameter = "";
            continue;
        }
        parameter += *p;
    }
    result += ExpandParameter(parameter, values, used, separator, expanded);
    return expanded ? result : XJString("");
}
