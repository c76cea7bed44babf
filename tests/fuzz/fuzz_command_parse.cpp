// Any line as a command line: matched against the command table (the
// match, the completion and the candidate list), its argument text split
// and read in every parameter form, its variables expanded, and its
// parameters resolved as the names of an object command ("part select
// ..."). Nothing is executed: commands reach files, directories and other
// programs.
#include "NGCommandHandler.h"
#include "NGCommandTable.h"
#include "NGCommandVariables.h"
#include "NGObjectNames.h"

#include "XJOIdArrays.h"
#include "XJOParamParser.h"
#include "XJOStringArray.h"
#include "XJOGeometryMath.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzCommandParse
{
NGCommandHandler* Handler()
{
    static NGCommandHandler* handler = []()
    {
        auto* h = new NGCommandHandler(nullptr);
        h->Init();
        return h;
    }();
    return handler;
}

// Separators outside double quotes: where the parser splits parameters.
int CountSplits(const XJString& text)
{
    int splits = 0;
    bool quoted = false;
    for (const char* p = ~text; p && *p; ++p)
    {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ',' && !quoted)
            ++splits;
    }
    return splits;
}

void ReadEveryForm(const XJString& argumentText)
{
    XJParamParser parser(argumentText);
    parser.SetSeparator(',');
    parser.SetAllowQuotes(true);
    parser.SetRemoveQuotes(true);
    parser.SetReportErrors(false);
    XJString text;
    int number = -1;
    float real = 0.0f;
    double wide = 0.0;
    XJTristate tristate = 255;
    XJVector vector;
    parser.GetFirstParam(text, false, XJParamParser::kReadNext);
    parser.GetNextParam(number, XJParamParser::kTentative, 0, 100);
    parser.GetNextParam(real);
    parser.GetNextParam(wide, XJParamParser::kOptional, -1.0, 1.0);
    parser.GetNextParam(tristate);
    parser.GetNextParam(vector);
    parser.GetNextParam(text, false, XJParamParser::kReadNextQuoted);
    parser.GetNextParam(text, false, XJParamParser::kReadRest);
    parser.ClearError();
    XJStringArray all;
    parser.GetAllParams(all);
}
// The indices that come back name existing objects, ascending, each once,
// and a unique name is no object's name.
void ResolveAsObjectNames(const XJString& argumentText)
{
    XJStringArray objects;
    for (const char* name : {"Wheel", "Front wheel", "wheels", "Hub", "Hub (2)", "", "##2", "all"})
        objects.Add(XJString(name));
    XJStringArray names;
    names.AddQuotedTokens(argumentText, ',');
    NGResolvedObjectNames r;
    for (bool pattern : {true, false})
        for (bool all : {true, false})
        {
            NGResolveObjectNames(objects, names, pattern, all, r);
            for (int i = 0; i < r.indices.GetNumItems(); ++i)
                if (r.indices[i] < 0 || r.indices[i] >= objects.GetNumItems() ||
                    (i > 0 && r.indices[i] <= r.indices[i - 1]))
                    __builtin_trap();
            if (r.ambiguous.GetNumItems() != r.ambiguousCounts.GetNumItems())
                __builtin_trap();
        }
    const XJString unique = NGUniqueObjectName(objects, argumentText);
    for (int i = 0; i < objects.GetNumItems(); ++i)
        if (objects[i] == unique)
            __builtin_trap();
}
} // namespace FuzzCommandParse

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzCommandParse;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const XJString line(bytes.c_str());
    NGCommandTable* table = Handler()->GetCommandTable();
    if (!table)
        return 0;

    XJString argumentText;
    table->FindCommand(line, &argumentText);
    XJString word;
    XJString rest;
    table->ParseCommand(line, word, &rest, false);
    XJIdNameArray candidates;
    table->GetMatchingCommandIDs(line, candidates, true);

    NGCommandVariableContext context;
    context.hasDatabaseFile = true;
    context.databaseFile = "/data/run 1,a/\"model\".xjf";
    context.hasSelectedPart = true;
    context.selectedPartName = "Part, \"one\"";
    const XJString expanded = NGExpandCommandVariablesWith(argumentText, context);
    // Expanded values, commas and quotes in them included, never change how
    // the parameters split.
    if (!expanded.IsEmpty() && CountSplits(expanded) != CountSplits(argumentText))
        __builtin_trap();
    ReadEveryForm(expanded.IsEmpty() ? argumentText : expanded);
    ReadEveryForm(line);
    ResolveAsObjectNames(argumentText);
    return 0;
}
