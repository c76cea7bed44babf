// The operations the command table's records name. Most commands read
// their parameters in one of a few shapes, each a template over the module
// method it ends in; a command with a shape of its own has a function of
// its own below. Every one reads the parameters exactly as the command
// always has and returns the module's status.
#ifndef NGCOMMANDRUNS_H
#define NGCOMMANDRUNS_H

#include "NGCommandHandler.h"
#include "NGCommandItem.h"

#include "XJOGeometryMath.h"
#include "XJOParamParser.h"
#include "XJOPartitionerPlanes.h"

namespace ng_command_runs
{
template <class Method> struct MemberOf;
template <class Module, class Result, class... Args> struct MemberOf<Result (Module::*)(Args...)>
{
    typedef Module Type;
};

inline NGCMProject& ModuleOf(NGCommandHandler& h, NGCMProject*)
{
    return h.GetProjectModule();
}
inline NGCMDatabase& ModuleOf(NGCommandHandler& h, NGCMDatabase*)
{
    return h.GetDatabaseModule();
}
inline NGCMPlot& ModuleOf(NGCommandHandler& h, NGCMPlot*)
{
    return h.GetPlotModule();
}
inline NGCMCurve& ModuleOf(NGCommandHandler& h, NGCMCurve*)
{
    return h.GetCurveModule();
}
inline NGCMView& ModuleOf(NGCommandHandler& h, NGCMView*)
{
    return h.GetViewModule();
}
inline NGCMViewcase& ModuleOf(NGCommandHandler& h, NGCMViewcase*)
{
    return h.GetViewcaseModule();
}
inline NGCMResult& ModuleOf(NGCommandHandler& h, NGCMResult*)
{
    return h.GetResultModule();
}
inline NGCMScalar& ModuleOf(NGCommandHandler& h, NGCMScalar*)
{
    return h.GetScalarModule();
}
inline NGCMVector& ModuleOf(NGCommandHandler& h, NGCMVector*)
{
    return h.GetVectorModule();
}
inline NGCMPart& ModuleOf(NGCommandHandler& h, NGCMPart*)
{
    return h.GetPartModule();
}
inline NGCMCutplane& ModuleOf(NGCommandHandler& h, NGCMCutplane*)
{
    return h.GetCutplaneModule();
}
inline NGCMIsosurface& ModuleOf(NGCommandHandler& h, NGCMIsosurface*)
{
    return h.GetIsosurfaceModule();
}
inline NGCMIsovolume& ModuleOf(NGCommandHandler& h, NGCMIsovolume*)
{
    return h.GetIsovolumeModule();
}
inline NGCMParticleTrace& ModuleOf(NGCommandHandler& h, NGCMParticleTrace*)
{
    return h.GetParticleTraceModule();
}
inline NGCMSet& ModuleOf(NGCommandHandler& h, NGCMSet*)
{
    return h.GetSetModule();
}
inline NGCMAnnotation& ModuleOf(NGCommandHandler& h, NGCMAnnotation*)
{
    return h.GetAnnotationModule();
}
inline NGCMExport& ModuleOf(NGCommandHandler& h, NGCMExport*)
{
    return h.GetExportModule();
}
inline NGCMImport& ModuleOf(NGCommandHandler& h, NGCMImport*)
{
    return h.GetImportModule();
}
inline NGCMGlobal& ModuleOf(NGCommandHandler& h, NGCMGlobal*)
{
    return h.GetGlobalModule();
}
inline NGCMSelection& ModuleOf(NGCommandHandler& h, NGCMSelection*)
{
    return h.GetSelectionModule();
}
inline NGCMAnimation& ModuleOf(NGCommandHandler& h, NGCMAnimation*)
{
    return h.GetAnimationModule();
}
inline NGCMInternal& ModuleOf(NGCommandHandler& h, NGCMInternal*)
{
    return h.GetInternalModule();
}

// The handler's module that owns the method.
template <auto Method> typename MemberOf<decltype(Method)>::Type& Module(NGCommandHandler& handler)
{
    return ModuleOf(handler, static_cast<typename MemberOf<decltype(Method)>::Type*>(nullptr));
}

const unsigned int kError = XJCommandHandlerBase::kStatusError;
} // namespace ng_command_runs

// How a command's text parameter is read: a word unless kTextRest takes the
// rest of the line; blank is allowed unless kTextRequired.
enum NGCommandTextRule
{
    kTextOptional = 0,
    kTextRequired = 1,
    kTextRest = 2,
    kTextTrim = 4,
    kTextLower = 8,
    // Quotes around the whole text are no part of it.
    kTextUnquote = 16,
    // A parameter that does not parse fails the command.
    kTextCheckError = 32,
    // Result names take the rest of the line: blanks and commas need no
    // quotes.
    kTextResultName = kTextRequired | kTextRest | kTextTrim,
    kTextObjectName = kTextRest | kTextTrim | kTextUnquote
};

// False when the command must fail.
bool NGReadCommandText(XJParamParser& parser, int rule, XJString& text);
bool NGReadCommandPlanes(XJParamParser& parser, XJPartitionerPlanes& planes);
// False after the command's message for a missing value.
bool NGReadCommandScalarRange(NGCommandHandler& handler, XJParamParser& parser, float& from,
                              float& to);

// No parameters; the method gets the fixed arguments.
template <auto Method, auto... Fixed>
unsigned int NGRunPlain(NGCommandHandler& handler, NGCommandItem&, XJParamParser&)
{
    return (ng_command_runs::Module<Method>(handler).*Method)(Fixed...);
}

// One text parameter read by the rule, then the fixed arguments.
template <auto Method, int Rule, auto... Fixed>
unsigned int NGRunText(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJString text;
    if (!NGReadCommandText(parser, Rule, text))
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(text, Fixed...);
}

// One on/off/toggle word; Unset when it is left out.
template <auto Method, XJTristate Unset, bool Required>
unsigned int NGRunSwitch(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJTristate on = Unset;
    if (!parser.GetFirstParam(on, Required) && parser.HasError())
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(on);
}

// A required on/off word of which only "on" switches on.
template <auto Method>
unsigned int NGRunSwitchOn(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJTristate on = 0;
    if (!parser.GetFirstParam(on, true) && parser.HasError())
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(on == 1);
}

// A stereo mode: the word is needed, a toggle is not offered.
template <auto Method>
unsigned int NGRunStereo(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJTristate on = 255;
    parser.GetFirstParam(on, false);
    if (on == 255)
    {
        handler.ReportErrorFormatted("Illegal parameter");
        return ng_command_runs::kError;
    }
    return (ng_command_runs::Module<Method>(handler).*Method)(on != 0);
}

// The module reads the parameters itself, by command id.
template <auto Method>
unsigned int NGRunOwnParameters(NGCommandHandler& handler, NGCommandItem& item,
                                XJParamParser& parser)
{
    return (ng_command_runs::Module<Method>(handler).*Method)(item.GetID(), parser);
}

// One required vector.
template <auto Method>
unsigned int NGRunVector(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJVector vector(0.0f, 0.0f, 0.0f);
    if (!parser.GetFirstParam(vector, true))
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(vector);
}

// Two required names.
template <auto Method>
unsigned int NGRunTwoNames(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJString first, second;
    if (!parser.GetFirstParam(first, true) || !parser.GetNextParam(second, true))
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(first, second);
}

// A required number (made zero-based by Offset) and an optional part id.
template <auto Method, int Offset>
unsigned int NGRunNumberInPart(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    int number = 0;
    int partID = -1;
    // The range keeps number + Offset an int.
    constexpr int kLowest = Offset < 0 ? INT_MIN - Offset : INT_MIN;
    constexpr int kHighest = Offset > 0 ? INT_MAX - Offset : INT_MAX;
    if (!parser.GetFirstParam(number, XJParamParser::kRequired, kLowest, kHighest))
        return ng_command_runs::kError;
    if (!parser.GetNextParam(partID) && parser.HasError())
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(number + Offset, partID);
}

// Four planes, all read before anything changes.
template <auto Method>
unsigned int NGRunPlanes(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJPartitionerPlanes planes;
    if (!NGReadCommandPlanes(parser, planes))
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(planes);
}

// A "from" and a "to" value, each reported when missing.
template <auto Method>
unsigned int NGRunScalarRange(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    float from = 0.0f;
    float to = 0.0f;
    if (!NGReadCommandScalarRange(handler, parser, from, to))
        return ng_command_runs::kError;
    return (ng_command_runs::Module<Method>(handler).*Method)(from, to);
}

template <bool ByNodeID>
unsigned int NGRunCaseFreezenode(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
{
    XJString part;
    int number = 0;
    if (!parser.GetFirstParam(part, true) || !parser.GetNextParam(number, XJParamParser::kRequired))
        return ng_command_runs::kError;
    return handler.GetViewcaseModule().Freezenode(part, number, ByNodeID);
}

// Commands with a shape of their own (NGCommandRuns.cpp).
#define NG_COMMAND_RUN(name)                                                                       \
    unsigned int name(NGCommandHandler& handler, NGCommandItem&, XJParamParser& parser)
NG_COMMAND_RUN(NGRunExternalTool);
NG_COMMAND_RUN(NGRunMouseSettings);
NG_COMMAND_RUN(NGRunDatabaseAdd);
NG_COMMAND_RUN(NGRunDatabaseCreatephaseresponse);
NG_COMMAND_RUN(NGRunDatabaseOpensecondary);
NG_COMMAND_RUN(NGRunCaseDatabase);
NG_COMMAND_RUN(NGRunCaseCopyselections);
NG_COMMAND_RUN(NGRunResultAutoapply);
NG_COMMAND_RUN(NGRunResultSample);
NG_COMMAND_RUN(NGRunViewMoveas);
NG_COMMAND_RUN(NGRunViewLookat);
NG_COMMAND_RUN(NGRunViewLogoDraw);
NG_COMMAND_RUN(NGRunViewCopysettings);
NG_COMMAND_RUN(NGRunSelectionPick);
NG_COMMAND_RUN(NGRunSelectionDeleteitem);
NG_COMMAND_RUN(NGRunCutplaneExportslices);
NG_COMMAND_RUN(NGRunCutplaneClipview);
NG_COMMAND_RUN(NGRunAnnotationNew);
NG_COMMAND_RUN(NGRunAnnotationAddselecteditems);
NG_COMMAND_RUN(NGRunParticletraceNew);
NG_COMMAND_RUN(NGRunPartSetpartvisible);
NG_COMMAND_RUN(NGRunPartRotatecenter);
NG_COMMAND_RUN(NGRunSetShowsetcolors);
NG_COMMAND_RUN(NGRunPlotSaveimage);
NG_COMMAND_RUN(NGRunPlotExportdata);
NG_COMMAND_RUN(NGRunPlotSetsize);
NG_COMMAND_RUN(NGRunCurveNew);
NG_COMMAND_RUN(NGRunTransvalor);

#endif
