#include "NGCommandRuns.h"

#include "NGView.h"

#include "XJOStringArray.h"

#include <cfloat>
#include <cmath>
#include <strings.h>

using ng_command_runs::kError;

bool NGReadCommandText(XJParamParser& parser, int rule, XJString& text)
{
    const bool required = (rule & kTextRequired) != 0;
    const int mode = (rule & kTextRest) ? XJParamParser::kReadRest : XJParamParser::kReadNext;
    if (!parser.GetFirstParam(text, required, mode) && required)
        return false;
    if ((rule & kTextCheckError) && parser.HasError())
        return false;
    if (rule & kTextTrim)
        text.Trim();
    if (rule & kTextLower)
        text.MakeLower();
    if ((rule & kTextUnquote) && text.GetLength() >= 2 && (~text)[0] == '"' &&
        (~text)[text.GetLength() - 1] == '"')
        text = text.Mid(1, text.GetLength() - 2);
    return true;
}

bool NGReadCommandPlanes(XJParamParser& parser, XJPartitionerPlanes& planes)
{
    for (int i = 0; i < 4; ++i)
    {
        XJVector4 abcd;
        const bool read =
            i == 0 ? parser.GetFirstParam(abcd, true) : parser.GetNextParam(abcd, true);
        if (!read)
            return false;
        XJPartitionPlane plane;
        plane.SetPlane(abcd.x, abcd.y, abcd.z, abcd.w);
        // Inside is the positive side of every plane, as for the view's
        // rubber band and frustum.
        plane.SetSideMask(XJPartitionPlane::kPositiveSide | XJPartitionPlane::kOnPlane);
        plane.SetRequired(true);
        planes.AddPlane(plane);
    }
    return true;
}

bool NGReadCommandScalarRange(NGCommandHandler& handler, XJParamParser& parser, float& from,
                              float& to)
{
    parser.SetReportErrors(false);
    const bool haveFrom = parser.GetFirstParam(from, XJParamParser::kRequired);
    const bool haveTo = haveFrom && parser.GetNextParam(to, XJParamParser::kRequired);
    parser.SetReportErrors(true);
    if (!haveFrom)
    {
        handler.ReportErrorFormatted("No \"from\"-value specified");
        return false;
    }
    if (!haveTo)
    {
        handler.ReportErrorFormatted("No \"to\"-value specified");
        return false;
    }
    return true;
}

NG_COMMAND_RUN(NGRunExternalTool)
{
    XJString program;
    if (!parser.GetFirstParam(program, true))
        return kError;
    XJStringArray arguments;
    parser.GetRemainingParams(arguments);
    return handler.GetGlobalModule().Run(program, arguments);
}

NG_COMMAND_RUN(NGRunMouseSettings)
{
    float rotation = FLT_MAX;
    float translation = FLT_MAX;
    parser.GetFirstParam(rotation);
    parser.GetNextParam(translation);
    if (parser.HasError())
        return kError;
    return handler.GetGlobalModule().MouseSettings(rotation, translation);
}

NG_COMMAND_RUN(NGRunDatabaseAdd)
{
    XJString fileName;
    if (!parser.GetFirstParam(fileName, true))
        return kError;
    XJString password;
    parser.GetNextParam(password, false);
    return handler.GetDatabaseModule().Add(fileName, password, 0, -1);
}

NG_COMMAND_RUN(NGRunDatabaseCreatephaseresponse)
{
    int steps = 0;
    if (!parser.GetFirstParam(steps, XJParamParser::kRequired))
        return kError;
    XJTristate flags[3] = {255, 255, 255}; // all results, overwrite, auto-load: unset
    for (XJTristate& flag : flags)
        if (!parser.GetNextParam(flag, false) && parser.HasError())
            return kError;
    XJString output;
    parser.GetNextParam(output, false);
    return handler.GetDatabaseModule().Createphaseresponse(steps, flags[0], flags[1], flags[2],
                                                           output);
}

NG_COMMAND_RUN(NGRunDatabaseOpensecondary)
{
    XJString name, files;
    if (!parser.GetFirstParam(name, true))
        return kError;
    // The list's own quotes keep a file name with blanks together.
    parser.SetRemoveQuotes(false);
    if (!parser.GetNextParam(files, true))
        return kError;
    return handler.GetDatabaseModule().Opensecondary(name, NGSplitFileList(files));
}

NG_COMMAND_RUN(NGRunCaseDatabase)
{
    // A quoted name is matched exactly.
    XJString raw(parser);
    raw.Trim();
    const bool quoted = !raw.IsEmpty() && (~raw)[0] == '"';
    XJString name;
    if (!parser.GetFirstParam(name, true))
        return kError;
    return handler.GetViewcaseModule().Database(name, !quoted, 0);
}

NG_COMMAND_RUN(NGRunCaseCopyselections)
{
    int id = 0;
    if (!parser.GetFirstParam(id, XJParamParser::kRequired))
        return kError;
    return handler.GetViewcaseModule().Copyselections(id);
}

NG_COMMAND_RUN(NGRunResultAutoapply)
{
    XJTristate on = 255;
    if (!parser.GetFirstParam(on, true))
        return kError;
    return handler.GetResultModule().Autoapply(on);
}

NG_COMMAND_RUN(NGRunResultSample)
{
    XJString fileName;
    int counts[3] = {10, 10, 10};
    int part = 0;
    if (!parser.GetFirstParam(fileName, true) || !parser.GetNextParam(counts[0]) ||
        !parser.GetNextParam(counts[1]) || !parser.GetNextParam(counts[2]) ||
        !parser.GetNextParam(part))
        if (parser.HasError())
            return kError;
    return handler.GetResultModule().Sample(fileName, counts[0], counts[1], counts[2], part - 1);
}

NG_COMMAND_RUN(NGRunViewMoveas)
{
    XJString style;
    if (!parser.GetFirstParam(style, true))
        return kError;
    return handler.GetViewModule().Moveas(NGCMView::MoveAsStyle(style));
}

NG_COMMAND_RUN(NGRunViewLookat)
{
    XJVector eye(0.0f, 0.0f, 0.0f), vrp(0.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 0.0f);
    float zoom = FLT_MAX;
    if (parser.GetFirstParam(eye) && parser.GetNextParam(vrp) && parser.GetNextParam(up))
        parser.GetNextParam(zoom);
    if (parser.HasError())
        return kError;
    return handler.GetViewModule().Lookat(eye, vrp, up, zoom);
}

NG_COMMAND_RUN(NGRunViewLogoDraw)
{
    XJString fileName;
    if (!parser.GetFirstParam(fileName, true))
        return kError;
    XJString where;
    float scale[2] = {1.0f, 1.0f};
    int offset[2] = {5, 5};
    const bool placed = parser.GetNextParam(where, false);
    const int position = NGCMView::LogoPosition(placed ? where : XJString(""));
    if (position < 0)
    {
        handler.ReportErrorFormatted("%s: Illegal parameter.", ~where);
        return kError;
    }
    if (placed && parser.GetNextParam(scale[0]) && parser.GetNextParam(scale[1]) &&
        parser.GetNextParam(offset[0]))
        parser.GetNextParam(offset[1]);
    if (parser.HasError())
        return kError;
    return handler.GetViewModule().LogoDraw(fileName, position, offset[0], offset[1],
                                            std::fabs(scale[0]), std::fabs(scale[1]));
}

NG_COMMAND_RUN(NGRunViewCopysettings)
{
    XJString name;
    parser.GetFirstParam(name, false);
    NGCopyViewItems items(true);
    bool* flags[] = {&items.viewSettings,     &items.navigation,      &items.animation,
                     &items.caseSettings,     &items.resultSelection, &items.resultSettings,
                     &items.setAttributes,    &items.partAttributes,  &items.cutplaneSpecification,
                     &items.cutplaneSettings, &items.isoSurfaces,     &items.particleTraces,
                     &items.annotations};
    for (bool* flag : flags)
    {
        XJTristate value = 255;
        if (parser.GetNextParam(value, false) && value != 255)
            *flag = value != 0;
        else if (parser.HasError())
            return kError;
    }
    return handler.GetViewModule().Copysettings(name, items);
}

NG_COMMAND_RUN(NGRunSelectionPick)
{
    XJVector point, direction;
    if (!parser.GetFirstParam(point, true) || !parser.GetNextParam(direction, true))
        return kError;
    return handler.GetSelectionModule().Pick(point, direction);
}

NG_COMMAND_RUN(NGRunSelectionDeleteitem)
{
    int number = 0;
    if (!parser.GetFirstParam(number) && parser.HasError())
        return kError;
    return handler.GetSelectionModule().Deleteitem(number - 1);
}

NG_COMMAND_RUN(NGRunCutplaneExportslices)
{
    XJString baseName;
    if (!parser.GetFirstParam(baseName, true))
        return kError;
    int numbers[6] = {10, 10, 10, 0, 800, 600};
    for (int& number : numbers)
        if (!parser.GetNextParam(number) && parser.HasError())
            return kError;
    return handler.GetCutplaneModule().Exportslices(baseName, numbers[0], numbers[1], numbers[2],
                                                    numbers[3] - 1, numbers[4], numbers[5]);
}

NG_COMMAND_RUN(NGRunCutplaneClipview)
{
    XJString word;
    NGReadCommandText(parser, kTextRest | kTextTrim | kTextLower, word);
    return handler.GetCutplaneModule().Clipview(word != "off");
}

NG_COMMAND_RUN(NGRunAnnotationNew)
{
    XJString name, word;
    parser.GetFirstParam(name, false, XJParamParser::kReadNextQuoted);
    parser.GetNextParam(word, false);
    word.Trim();
    word.MakeLower();
    const int type = NGCMAnnotation::TypeOfWord(word);
    if (!type)
    {
        handler.ReportErrorFormatted("Illegal or no annotation type specified");
        return kError;
    }
    return handler.GetAnnotationModule().New(name, type);
}

NG_COMMAND_RUN(NGRunAnnotationAddselecteditems)
{
    XJString word;
    NGReadCommandText(parser, kTextRest | kTextTrim | kTextLower, word);
    const int type = NGCMAnnotation::TypeOfWord(word);
    if (type == 1 || type == 3)
    {
        handler.ReportErrorFormatted("No selected items of type \"%s\"", ~word);
        return kError;
    }
    if (type != 2 && type != 5)
    {
        handler.ReportErrorFormatted("Illegal or no annotation type specified");
        return kError;
    }
    return handler.GetAnnotationModule().AddSelectedItems(type);
}

// The name first, then the type.
NG_COMMAND_RUN(NGRunParticletraceNew)
{
    XJString name, word;
    parser.GetFirstParam(name, false, XJParamParser::kReadNextQuoted);
    parser.GetNextParam(word, false);
    word.Trim();
    word.MakeLower();
    return handler.GetParticleTraceModule().New(name, NGCMParticleTrace::TypeOfWord(word));
}

NG_COMMAND_RUN(NGRunPartSetpartvisible)
{
    XJString name;
    XJTristate on = 255;
    if (!parser.GetFirstParam(name, true) || !parser.GetNextParam(on, true))
        return kError;
    return handler.GetPartModule().Setpartvisible(name, on);
}

NG_COMMAND_RUN(NGRunPartRotatecenter)
{
    XJVector axis;
    float angle = 0.0f;
    if (!parser.GetFirstParam(axis, true) || !parser.GetNextParam(angle, XJParamParser::kRequired))
        return kError;
    return handler.GetPartModule().Rotatecenter(axis, angle);
}

NG_COMMAND_RUN(NGRunSetShowsetcolors)
{
    XJString word;
    if (!NGReadCommandText(parser, kTextRequired | kTextRest | kTextTrim, word))
        return kError;
    return handler.GetSetModule().Showsetcolors(strcasecmp(~word, "off") != 0);
}

NG_COMMAND_RUN(NGRunPlotSaveimage)
{
    XJString fileName, format;
    if (!parser.GetFirstParam(fileName, true))
        return kError;
    parser.GetNextParam(format, false, XJParamParser::kReadRest);
    return handler.GetPlotModule().Saveimage(fileName, format);
}

NG_COMMAND_RUN(NGRunPlotExportdata)
{
    XJString fileName, curves, format, separator, header;
    if (!parser.GetFirstParam(fileName, true))
        return kError;
    parser.GetNextParam(curves, false);
    parser.GetNextParam(format, false);
    parser.GetNextParam(separator, false);
    parser.GetNextParam(header, false, XJParamParser::kReadRest);
    // The rest of the line starts after the comma's blank.
    header.TrimLeft();
    if (parser.HasError())
        return kError;
    return handler.GetPlotModule().Exportdata(fileName, curves, format, separator, header);
}

NG_COMMAND_RUN(NGRunPlotSetsize)
{
    int width = 0, height = 0;
    if (!parser.GetFirstParam(width, XJParamParser::kRequired, 1, 2147483647) ||
        !parser.GetNextParam(height, XJParamParser::kRequired, 1, 2147483647))
        return kError;
    return handler.GetPlotModule().Setsize(width, height);
}

NG_COMMAND_RUN(NGRunCurveNew)
{
    XJString name, type;
    parser.GetFirstParam(name, false);
    if (!parser.GetNextParam(type, false) || type.IsBlank())
    {
        handler.ReportErrorFormatted("No curve type specified");
        return kError;
    }
    return handler.GetCurveModule().New(name, type);
}

NG_COMMAND_RUN(NGRunTransvalor)
{
    // Defined beside the FORGE reader's menu, so that the command table
    // needs none of the reader's headers.
    unsigned int NGForgeRunTransvalorCommand(NGCommandHandler& handler, const XJString& text);
    XJString text;
    parser.GetFirstParam(text, false, XJParamParser::kReadRest);
    return NGForgeRunTransvalorCommand(handler, text);
}
