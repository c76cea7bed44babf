// The reader's exports of what the active view case shows: the selected
// nodes as a text list, the outline of every part the current cut plane
// cuts (text, XJF, IGES or DXF), the selected iso surface or iso volume as
// ASCII STL, and the current frame as universal files per part. Each
// sub-command writes the command line that repeats it to the command log
// once it succeeded; each menu action asks for a file and runs its
// sub-command.
#include "NGForgeReader.h"

#include "NGCMExport.h"
#include "NGCommandHandler.h"
#include "NGExportDXF.h"
#include "NGExportIGES.h"
#include "NGGlobals.h"
#include "NGOutputFiles.h"
#include "NGTransvalorUNV.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOError.h"
#include "XJOFile.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOGlobals.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOOutputFile.h"
#include "XJOParamParser.h"
#include "XJOPart.h"
#include "XJOPath.h"
#include "XJOPick.h"
#include "XJOPlot.h"
#include "XJOSTLExport.h"
#include "XJOSelection.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"
#include "XJQSaveFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace ng_forge_exports
{
// The reason a file cannot be written (an open database reads it, or no
// temporary can be made beside it), for the user.
void ReportNotBegun(const XJString& reason)
{
    // The reason goes through "%s" rather than being the format itself, because a path in it may
    // contain a percent sign. Without a command handler the message is dropped.
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->ReportErrorFormatted("%s", ~reason);
}

// Begins the output; false after the reason was reported.
bool Begin(XJOutputFile& out)
{
    if (out.Begin())
        return true;
    ReportNotBegun(NGOutputNotBegunText(
        out, XJString::Format("Error opening file: %s for writing", ~out.GetFileName())));
    return false;
}

// The command log line that repeats a sub-command.
void Echo(const XJString& line)
{
    // Called as the last step before success is returned, so a missing handler costs the log line
    // and not the export.
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->LogTransvalorCommand(line);
}

// A null database, missing metadata and an unknown part all end in "N/A", so callers can print the
// result without a check.
XJString PartName(const XJDatabase* database, int geometryID, int partID)
{
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    const XJDataFEMPartInfo* info =
        metaData ? metaData->FindPartInfo(XJPartKey(geometryID, partID)) : nullptr;
    return info ? info->GetName() : XJString("N/A");
}

XJString PartName(const XJDatabase* database, const XJPart& part)
{
    const XJIdQuad& identity = part.GetPartIdentity();
    return PartName(database, identity.geometryID, identity.partID);
}

// Goes through UTF-8, as FromQt does on the way back, so that names outside ASCII survive the trip
// from the command side to the dialog and back.
QString ToQt(const XJString& text)
{
    return QString::fromUtf8(~text);
}

XJString FromQt(const QString& text)
{
    return XJString(text.toUtf8().constData());
}

// The numbers are the boundary export's format parameter and follow the order of the filters in
// its save dialog. Formats 3 and 4 share an extension and differ only in the mode given to the DXF
// exporter.
XJString Extension(int format)
{
    switch (format)
    {
    case 0:
        return XJString("txt");
    case 1:
        return XJString("xjf");
    case 2:
        return XJString("igs");
    case 3:
    case 4:
        return XJString("dxf");
    default:
        return XJString("");
    }
}

// The path of an iso export: its only parameter, quotes removed, ".stl"
// added when it has no extension; false when it is missing.
// The file name a sub-command is given, quoted or not, without its quotes:
// a command line holds "name" as every other command takes it.
bool ReadPathParam(const XJString& parameters, XJString& path)
{
    // The separator is a comma, so a path that contains one has to arrive in quotes. The menu
    // actions quote what the dialog returns for that reason.
    XJParamParser parser(parameters);
    parser.SetSeparator(',');
    parser.SetReportErrors(false);
    if (!parser.GetFirstParam(path, false, XJParamParser::kReadNextQuoted) || path.IsBlank())
        return false;
    path.StripEnclosing('"');
    // Tested a second time because a parameter of just two quotes is not blank until they are
    // stripped.
    return !path.IsBlank();
}

// Also run by the save dialog's name callback, so that the replace question and the export agree
// on the name: "ring" becomes "ring.stl", while "ring.txt" stays as it is.
bool ReadIsoPath(const XJString& parameters, XJString& path)
{
    if (!ReadPathParam(parameters, path))
        return false;
    if (XJFileGetExtension(path).IsBlank())
        path += ".stl";
    return true;
}

QWidget* MainWindow()
{
    return NGGetMainWidget();
}

// The active case's current cut plane as the active view's frame shows it,
// brought up to date; null when there is none. The case in viewCase.
XJDisplayCutPlane* CurrentDisplayCutPlane(NGViewCase*& viewCase)
{
    // Set before any test, so the caller gets the view case even when the result is null. A result
    // that is not null implies that viewCase is not null either, which the boundary export relies
    // on when it asks for the database.
    viewCase = NGGetActiveViewCase();
    XJView* view = NGGetActiveView();
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    XJCutPlaneManager* manager = viewCase ? viewCase->GetCutPlaneManager() : nullptr;
    if (!frame || !manager)
        return nullptr;
    // The manager may have no current plane, or an index outside its list; both count as nothing
    // to export.
    const int current = manager->GetCurrentCutPlaneIndex();
    if (current < 0 || current >= manager->GetNumCutPlanes())
        return nullptr;
    // The update has to come before the lookup: the display plane searched for below may not exist
    // in the frame, or may show an earlier position, until the frame has taken over the manager's
    // list.
    frame->UpdateCutPlanes(manager->GetList(), false, nullptr);
    // Looked up by ID because the position in the manager's list need not be the position among
    // the frame's display planes.
    const int displayIndex = frame->FindDisplayCutPlane(manager->GetCutPlaneID(current));
    return displayIndex >= 0 ? frame->GetDisplayCutPlane(displayIndex) : nullptr;
}

// The files the boundaries of a cut of that many parts go to: one per
// part, numbered after the base.
XJStringArray BoundaryFileNames(const XJString& base, int format, int numParts)
{
    // Base "cut", format 2 and two parts give "cut-001.igs" and "cut-002.igs". The entry at k - 1
    // belongs to the cut's part k - 1, and no parts give an empty list. The export and the replace
    // question of its menu action both take their names from here, so a change to the pattern
    // reaches both.
    XJStringArray names;
    for (int k = 1; k <= numParts; ++k)
        names.Add(XJString::Format("%s-%03d.", ~base, k) + Extension(format));
    return names;
}
} // namespace ng_forge_exports

// Turns the outline edges of a part's polygons into a node order that can be drawn. It first notes
// up to two neighbours for each node, then walks from neighbour to neighbour until no unvisited
// one is left. Several outlines follow each other in chain without a mark between them, and the
// first node of a closed one is not repeated at its end. The edge types must be up to date before
// the call.
bool NGForgeReader::BuildOutlineChains(const XJPartIFS& ifs, int numNodes, std::vector<int>& chain)
{
    chain.clear();
    if (numNodes <= 0)
        return true;
    // The two neighbours of a node, -1 where there is none. A node with first still at -1 lies on
    // no outline and does not start a walk.
    std::vector<int> first(size_t(numNodes), -1);
    std::vector<int> second(size_t(numNodes), -1);
    const unsigned char* edges = ifs.GetEdgeTypes();
    const int numEdges = ifs.GetNumEdgeTypes();
    const int numIndices = ifs.GetNumPolygonNodes();
    const int* indices = ifs.GetPolygonNodeIndices().GetData();
    auto link = [&](int u, int v)
    {
        // Indices outside the node range are dropped here, since they would address memory outside
        // the two arrays.
        if (u < 0 || v < 0 || u >= numNodes || v >= numNodes)
            return;
        (first[size_t(u)] < 0 ? first[size_t(u)] : second[size_t(u)]) = v;
        (first[size_t(v)] < 0 ? first[size_t(v)] : second[size_t(v)]) = u;
    };
    // Edge types are stored by polygon node position: the entry at a node describes the edge from
    // it to the next node. Positions past the end of the array count as not outline.
    auto outline = [&](int position) { return position < numEdges && (edges[position] & 2); };
    if (edges && indices)
    {
        for (int i = 0; i < ifs.GetNumPolygons(); ++i)
        {
            const int m = ifs.GetPolygonNodeCount(i);
            const int start = ifs.GetPolygonStart(i);
            // Written as numIndices - m instead of start + m, so that a huge start cannot overflow
            // the sum. Polygons that reach outside the index array are skipped whole.
            if (m < 1 || start < 0 || start > numIndices - m)
                continue;
            const int* c = indices + start;
            for (int j = 0; j + 1 < m; ++j)
                if (outline(start + j))
                    link(c[j], c[j + 1]);
            // The last node's entry stands for the edge that closes the polygon, back to its first
            // node.
            if (outline(start + m - 1))
                link(c[m - 1], c[0]);
            // A polygon of two nodes is a plain line segment and belongs to the outline whatever
            // its flags say. A link made twice does no harm to the pair, because the walk passes
            // over visited nodes.
            if (m == 2)
                link(c[0], c[1]);
        }
    }
    std::vector<char> visited(size_t(numNodes), 0);
    for (;;)
    {
        // Each walk starts at the lowest numbered node that has a link and was not visited. For
        // one quad 0, 1, 2, 3 with four outline edges the neighbours are 0: 1 and 3, 1: 0 and 2,
        // 2: 1 and 3, 3: 2 and 0, and the walk yields 0, 1, 2, 3.
        int node = -1;
        for (int n = 0; n < numNodes && node < 0; ++n)
            if (!visited[size_t(n)] && first[size_t(n)] >= 0)
                node = n;
        if (node < 0)
            break;
        while (node >= 0)
        {
            chain.push_back(node);
            visited[size_t(node)] = 1;
            const int a = first[size_t(node)];
            const int b = second[size_t(node)];
            // The links are copied to a and b first, since the next step still needs them after
            // they are cleared.
            first[size_t(node)] = second[size_t(node)] = -1;
            if (a >= 0 && !visited[size_t(a)])
                node = a;
            else if (b >= 0 && !visited[size_t(b)])
                node = b;
            else
                node = -1;
        }
    }
    return true;
}

// Writes one tab separated line per selected item that can still be resolved to a frame and, for
// model parts, to a part. Items that cannot are left out without an error; a failed write ends the
// loop and the export.
bool NGForgeReader::CmdExportNodeList(const XJString& parameters, const NGFEMReaderContext&)
{
    using namespace ng_forge_exports;
    XJString path;
    if (!ReadPathParam(parameters, path))
        return false;
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    // Beside the file until the list is complete: a failure leaves what
    // stood there.
    XJOutputFile out(path);
    if (!out.Begin())
    {
        // A refusal is reported as every export reports it; a file that
        // cannot be made is the reader's error, as before.
        if (out.IsRefused())
        {
            ReportNotBegun(out.GetError());
            return false;
        }
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportNodeList"), kErrFileOpen, "%s",
                        ~NGOutputNotBegunText(
                            out, XJString::Format("Error opening file: %s for writing", ~path)));
    }
    if (!selection || selection->GetNumItems() <= 0)
        return false;
    // Opened under the temporary name, while the messages name the path the user gave.
    XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT | XJ_FILE_CREATE);
    if (!file.Open())
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportNodeList"), kErrFileOpen,
                        "Error opening file: %s for writing", ~path);
    const XJDatabase* database = viewCase->GetDatabase();
    bool ok = file.WriteString(Translate(XJString("Node-x\tNode-y\tNode-z\tNode-ID\tPart-name"),
                                         XJString("First line (header) of the node list export "
                                                  "file")) +
                               "\n");
    // Coordinates and node ID are written for model parts only when nodes were picked. For other
    // kinds of selection the line holds just the part name.
    const bool nodes = selection->GetItemType() == XJ_PICK_NODE;
    for (int i = 0; ok && i < selection->GetNumItems(); ++i)
    {
        const XJSelectItem* item = selection->GetItem(i);
        // An item refers to its frame by index, and the index is checked against the case as it is
        // now before it is used.
        const int frameIndex = item ? item->m_frame.first : -1;
        if (frameIndex < 0 || frameIndex >= viewCase->GetNumFrames())
            continue;
        const XJFrame* frame = viewCase->GetFrame(frameIndex);
        if (!frame)
            continue;
        if (item->m_nPartType == XJ_PICK_PART_MODEL)
        {
            const int index = item->m_part.first;
            const XJPart* part =
                index >= 0 && index < frame->GetNumParts() ? frame->GetPart(index) : nullptr;
            if (!part || !part->GetDataFEMPart())
                continue;
            if (nodes)
            {
                XJVector position(0.0f, 0.0f, 0.0f);
                // The first number of the pair is the index used to fetch the position, the second
                // is the ID that the file shows. Mixing them up would give plausible but wrong
                // rows.
                part->GetNodePosition(position, item->m_node.first, true);
                ok = file.WriteForm("%g\t%g\t%g\t%d", double(position.x), double(position.y),
                                    double(position.z), item->m_node.second);
            }
            ok = ok && file.WriteForm("\t%s\n", ~PartName(database, *part));
        }
        else if (item->m_nPartType == XJ_PICK_PART_ISO_SURFACE ||
                 item->m_nPartType == XJ_PICK_PART_CUT_PLANE)
        {
            // A point picked on an iso surface or a cut plane is written from the coordinate
            // stored with the pick, with -1 in the node ID column. No frame part is needed, so the
            // name comes from the IDs in the item.
            const XJVector& point = item->m_coordinate;
            ok = file.WriteForm("%g\t%g\t%g\t%d", double(point.x), double(point.y), double(point.z),
                                -1) &&
                 file.WriteForm("\t%s\n",
                                ~PartName(database, item->m_iGeometryID, item->m_part.second));
        }
    }
    // Closed in a statement of its own so that it happens after a failed write too, and before
    // Commit puts the file in place. A failure while closing counts like a failed write.
    const bool closed = file.Close();
    if (!out.Commit(closed && ok))
        return SetError(
            XJ_ERROR_LOCATION("NGForgeReader::CmdExportNodeList"), kErrFileOpen, "%s",
            ~NGOutputFailedText(out, XJString::Format("Error writing file: %s", ~path)));
    PostInfoMessage(XJString::Format(
        "%s: %s", ~Translate(XJString("Node list exported to file"), XJString("")), ~path));
    // The parameters are logged exactly as they came in, quotes included, so that the line can be
    // run again.
    Echo(XJString("exportnodelist ") + parameters);
    return true;
}

bool NGForgeReader::MenuExportNodeList(const NGFEMReaderContext& context)
{
    using namespace ng_forge_exports;
    // The analysis folder ends in '/': a backslash before the name would
    // become part of the name here.
    // ".txt" is added to a name without extension: the question whether to
    // replace a file is about that name.
    const QString chosen = XJQGetSaveFileName(
        nullptr, ToQt(Translate(XJString("Save node list to text file..."), XJString(""))),
        ToQt(XJFileJoinPath(GetDirectory(), XJString("list.txt"))),
        ToQt(Translate(XJString("Text files (*.txt)"), XJString(""))), nullptr,
        [](const QString& typed, const QString&)
        {
            // The typed name is brought to forward slashes before its extension is looked at.
            // "list" turns into "list.txt", a name with another extension is kept.
            XJString path = XJFileToUnixPath(FromQt(typed));
            if (XJFileGetExtension(path).IsBlank())
                path += ".txt";
            return ToQt(path);
        });
    // Closing the dialog without a name is a choice and not a failure, so the action reports
    // success.
    if (chosen.isEmpty())
        return true;
    return CmdExportNodeList(XJString::Format("\"%s\"", ~FromQt(chosen)), context);
}

// Takes the base name, then optionally the format, whether to rotate the cut into the X,Y plane,
// and whether to swap x and y. For example "cut",2,1 writes IGES files of the rotated cut without
// swapping. Each part of the cut that has something to show gets its own file.
bool NGForgeReader::CmdExportCutplaneBoundaries(const XJString& parameters,
                                                const NGFEMReaderContext&)
{
    using namespace ng_forge_exports;
    XJParamParser parser(parameters);
    parser.SetSeparator(',');
    XJString base;
    int format = 0;
    XJTristate rotate = 0;
    XJTristate invert = 0;
    if (!parser.GetFirstParam(base, true, XJParamParser::kReadNextQuoted) || base.IsBlank())
        return false;
    if (!parser.GetNextParam(format))
        format = 0;
    // 255 is the tristate's undecided value. It is treated like a missing parameter, which means
    // off.
    if (!parser.GetNextParam(rotate) || rotate == 255)
        rotate = 0;
    if (!parser.GetNextParam(invert) || invert == 255)
        invert = 0;
    // The defaults above stand in for parameters that are left out; an error the parser has
    // recorded still ends the command before anything is written.
    if (parser.HasError())
        return false;
    NGCommandHandler* handler = NGGetCommandHandler();
    if (invert && !rotate)
    {
        if (handler)
            handler->ReportErrorFormatted(
                "Cannot invert x and y coordinates if cutplane is not rotated to X,Y plane.");
        return false;
    }
    // A format outside the five would write one empty file per part and
    // report success.
    if (format < 0 || format > 4)
    {
        if (handler)
            handler->ReportErrorFormatted("Unknown cut-plane boundary format %d (0 to 4)", format);
        return false;
    }
    // Stripped before the base is used in a name, otherwise the quotes would end up inside each
    // file name.
    base.StripEnclosing('"');

    NGViewCase* viewCase = nullptr;
    XJDisplayCutPlane* cut = CurrentDisplayCutPlane(viewCase);
    if (!cut)
        return false;

    // An angle of zero means that the points need no rotation, and the loop below tests for it.
    XJVector axis(0.0f, 0.0f, 0.0f);
    float angle = 0.0f;
    if (rotate)
    {
        // The axis is perpendicular to both the plane's normal and z, so turning about it by the
        // angle between them brings the normal onto z. A normal of (1, 0, 0) gives the axis (0,
        // -1, 0) and a quarter turn, after which the points of the cut share one z.
        const XJVector n = cut->GetCutPlane().GetNormal();
        const XJVector z(0.0f, 0.0f, 1.0f);
        axis = n.Cross(z);
        // The cross product is zero when the normal already runs along z. There is no axis to turn
        // about then, and the cut lies parallel to the X,Y plane as it is.
        if (axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f)
            angle = n.GetAngle(z);
    }
    // Every name is asked before any file is written: a refusal leaves no
    // boundaries half exported. Each file goes beside its name and all are
    // put in place once every one was written, so a failure leaves them all
    // as they were.
    const XJStringArray names = BoundaryFileNames(base, format, cut->GetNumParts());
    const XJString refusal = XJOutputRefusal(names);
    if (!refusal.IsBlank())
    {
        ReportNotBegun(refusal);
        return false;
    }
    // Keeps the finished outputs alive until all parts are written; the loop at the end commits
    // them.
    std::vector<std::unique_ptr<XJOutputFile>> outputs;
    const XJDatabase* database = viewCase->GetDatabase();
    int written = 0;
    for (int k = 1; k <= cut->GetNumParts(); ++k)
    {
        // Parts without polygons or node coordinates are skipped but keep their number: if the
        // second of three is empty, the files are -001 and -003. The count in the final message
        // covers only the files written.
        XJPart* part = cut->GetPart(k - 1);
        XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
        const XJDisplayNodes* nodes = part ? part->GetDisplayNodes() : nullptr;
        if (!ifs || !ifs->GetIFS() || !nodes || nodes->GetNumNodes() <= 0 ||
            !nodes->GetCoordinates())
            continue;
        const XJString name = PartName(database, *part);
        const XJString fileName = names[k - 1];
        outputs.emplace_back(new XJOutputFile(fileName));
        XJOutputFile& out = *outputs.back();
        if (!Begin(out))
            return false;
        XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT | XJ_FILE_CREATE);
        if (!file.Open())
            return SetError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportCutplaneBoundaries"),
                            kErrFileOpen, "Error opening file: %s for writing", ~fileName);
        bool ok = true;
        // Formats 2 to 4 get no header here, since their exporters produce the whole content
        // later.
        if (format == 0)
            ok = file.WriteForm("// Object name: %s\n", ~name);
        else if (format == 1)
            ok = file.WriteString(XJString("*XJF-1.00\n\n*NODES 1\n"));

        // The outline is read from the edge types, so stale or absent ones have to be rebuilt
        // first. Without them the chain would be outdated or empty.
        if (ifs->AreEdgeTypesOutOfDate() || !ifs->GetEdgeTypes())
            part->UpdateEdgeTypes();
        std::vector<int> chain;
        BuildOutlineChains(*ifs, nodes->GetNumNodes(), chain);
        XJMatrix4 matrix;
        // The stored coordinates are those of the part before its own transformation. The result
        // says whether there is a matrix to apply at all.
        const bool moved = part->GetEffectiveTransformationMatrix(matrix);
        const float* xyz = nodes->GetCoordinates();
        XJVectorArray points;
        for (int node : chain)
        {
            // Coordinates lie packed as x, y, z per node, so node 4 starts at entry 12. The order
            // of the steps that follow matters: the part's transformation, then the turn into the
            // X,Y plane, then the swap of x and y, which refers to the turned axes.
            XJVector p(xyz[3 * long(node)], xyz[3 * long(node) + 1], xyz[3 * long(node) + 2]);
            if (moved)
                p.TransformPoint(matrix);
            if (rotate && angle != 0.0f)
            {
                // A fresh copy for each point keeps the axis the same for all of them, whatever
                // the call does with its argument.
                XJVector a = axis;
                p.RotateAboutAxis(a, angle);
            }
            if (invert)
                p = XJVector(p.y, p.x, p.z);
            // Text and XJF can be written point by point. The other formats need the complete
            // list, so their points are collected for the exporter.
            if (format <= 1)
                ok = ok && file.WriteForm("%g %g %g\n", double(p.x), double(p.y), double(p.z));
            else if (!points.SetGrow(points.GetNumItems(), p))
                return SetAllocError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportCutplaneBoundaries"));
        }
        if (format == 1)
        {
            // The percent signs are doubled here because the text is a format. The block further
            // down goes through WriteString, which takes no format arguments, and has them single.
            ok =
                ok && file.WriteForm("\n*ELEMENTS 1\n%%NAME \"%s\"\n%%NODES #1\n%%POINTS\n", ~name);
            // The element refers to nodes by their place in the list just written, starting at 1,
            // and not by the part's own indices. A chain of 4, 7, 9 gives 1, 2, 3.
            for (size_t i = 0; ok && i < chain.size(); ++i)
                ok = file.WriteForm("%d\n", int(i + 1));
            ok = ok && file.WriteString(XJString(
                           "*CORVEXGEOMETRY 1\n%NAME \"Cutplane boundary\"\n%ELEMENTS\n1\n"));
        }
        // The point exporters write the file themselves.
        if (!file.Close() || !ok)
            return SetError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportCutplaneBoundaries"),
                            kErrFileOpen, "Error opening file: %s for writing", ~fileName);
        if (format >= 2 && points.GetNumItems() > 0)
        {
            bool exported = false;
            if (format == 2)
            {
                NGExportIGES iges;
                iges.SetFileName(out.GetTempName());
                iges.SetPoints(points);
                exported = iges.Export();
            }
            else
            {
                NGExportDXF dxf;
                dxf.SetFileName(out.GetTempName());
                dxf.SetPoints(points);
                // Format 3 gives mode 0 and format 4 gives mode 1, the two DXF entries that the
                // save dialog offers as point files and polyline files.
                dxf.SetMode(format == 3 ? 0 : 1);
                exported = dxf.Export();
            }
            if (!exported)
                return SetError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportCutplaneBoundaries"),
                                kErrFileOpen, "Error opening file: %s for writing", ~fileName);
        }
        ++written;
    }
    for (const std::unique_ptr<XJOutputFile>& out : outputs)
        if (!out->Commit())
            return SetError(XJ_ERROR_LOCATION("NGForgeReader::CmdExportCutplaneBoundaries"),
                            kErrFileOpen, "%s", ~out->GetError());
    PostInfoMessage(XJString::Format(
        "\n%s %d %s %s", ~Translate(XJString("Cutplane boundaries exported to"), XJString("")),
        written, ~Translate(XJString("file(s) with the base name:"), XJString("")), ~base));
    Echo(XJString("exportcutplaneboundaries ") + parameters);
    return true;
}

bool NGForgeReader::MenuExportCutplaneBoundaries(const NGFEMReaderContext& context)
{
    using namespace ng_forge_exports;
    // The position of a filter in this list is the format number the command gets, so the order
    // must match Extension and the branches of the export. The two DXF entries need different
    // labels to be told apart.
    const XJString filters = Translate(XJString("Text files (*.txt);;XJF Files (*.xjf);;IGES "
                                                "Files(*.igs *.iges);;DXF point files "
                                                "(*.dxf);;DXF polyline files (*.dxf)"),
                                       XJString(""));
    const QString caption = ToQt(Translate(
        XJString("Save Active cutplane to file(s). Specify file prefix..."), XJString("")));
    // The name chosen is only the prefix of the numbered files written: the
    // question whether to replace a file is about those.
    QString chosenFilter;
    QString start = ToQt(XJFileJoinPath(GetDirectory(), XJString("Cutplane")));
    XJString path;
    int format = 0;
    for (;;)
    {
        // The filter chosen is kept in chosenFilter between rounds, so a second round of the
        // dialog can begin with it.
        const QString chosen = XJQGetSaveFileName(nullptr, caption, start, ToQt(filters),
                                                  &chosenFilter, nullptr, QString(), false);
        if (chosen.isEmpty())
            return true;
        path = XJFileToUnixPath(FromQt(chosen));
        // The filter text is compared with the same translated list that the dialog was given.
        // "DXF point files (*.dxf)" is found at 3, and a filter that is not found gives -1, which
        // becomes 0, the text format.
        format = std::max(0, ToQt(filters).split(QStringLiteral(";;")).indexOf(chosenFilter));
        NGViewCase* viewCase = nullptr;
        const XJDisplayCutPlane* cut = CurrentDisplayCutPlane(viewCase);
        // Without a cut plane the list is empty and nothing is asked; the command then fails by
        // itself.
        const XJStringArray names = BoundaryFileNames(path, format, cut ? cut->GetNumParts() : 0);
        QString standing;
        // The search stops at the first file that exists. One yes therefore covers the whole
        // numbered set, and a no opens the dialog again at the name just chosen.
        for (int i = 0; i < names.GetNumItems() && standing.isEmpty(); ++i)
            if (QFileInfo::exists(ToQt(names[i])))
                standing = ToQt(names[i]);
        if (standing.isEmpty() || XJQAskReplaceFile(nullptr, caption, standing))
            break;
        start = chosen;
    }
    // The menu export rotates the cut into the X,Y plane. The swap of x and y is left out and so
    // stays off.
    return CmdExportCutplaneBoundaries(XJString::Format("\"%s\",%d,%d", ~path, format, 1), context);
}

// The iso-surface and iso-volume exports differ only in the kind of object
// they take: the case's list it is selected from, how the shown frame
// brings it up to date, and the texts.
struct NGForgeReader::IsoExportKind
{
    // Index into the case's list and not into the frame's shown objects; the two are connected
    // through the object's ID.
    int (NGViewCase::*selected)() const;
    XJDerivedObjectList* (*list)(const NGViewCase& viewCase);
    bool (XJFrame::*update)(const XJDerivedObjectList& records, bool force, XJProgress* progress);
    // Gives the frame's index for an ID, negative when the frame does not show that object.
    int (XJFrame::*find)(int id) const;
    // Writes the frame's shown object at the index; false when there is none.
    bool (*write)(const XJFrame& frame, int index, const XJString& path);
    const char* exported;
    // Ends in a space, because the parameters are appended directly when the command is logged.
    const char* command;
    const char* title;
    const char* fileName;
};

namespace ng_forge_exports
{
// Turns a missing manager into a missing list, so that CmdExportIso has only one null to test.
template <class Manager> XJDerivedObjectList* ListOf(Manager* manager)
{
    return manager ? &manager->GetList() : nullptr;
}

// The single place that ties the shared export to iso surfaces. The entries are filled by
// position, so their order must follow the struct, and kIsoVolumeExport has to change along with
// it.
const NGForgeReader::IsoExportKind kIsoSurfaceExport = {
    &NGViewCase::GetSelectedIsoSurfaceIndex,
    [](const NGViewCase& c) { return ListOf(c.GetIsoSurfaceManager()); },
    &XJFrame::UpdateIsoSurfaces,
    &XJFrame::FindDisplayIsoSurface,
    [](const XJFrame& f, int i, const XJString& path)
    {
        const XJDisplayIsoSurface* shown = f.GetDisplayIsoSurface(i);
        return shown && XJExportIsoSurfaceSTL(*shown, path);
    },
    "Iso Surface exported to ",
    "exportisosurface ",
    "Save Active Iso Surface to file...",
    "IsoSurface"};

const NGForgeReader::IsoExportKind kIsoVolumeExport = {
    &NGViewCase::GetSelectedIsoVolumeIndex,
    [](const NGViewCase& c) { return ListOf(c.GetIsoVolumeManager()); },
    &XJFrame::UpdateIsoVolumes,
    &XJFrame::FindDisplayIsoVolume,
    [](const XJFrame& f, int i, const XJString& path)
    {
        const XJDisplayIsoVolume* shown = f.GetDisplayIsoVolume(i);
        return shown && XJExportIsoVolumeSTL(*shown, path);
    },
    "Iso Volume exported to ",
    "exportisovolume ",
    "Save Active Iso Volume to file...",
    "IsoVolume"};
} // namespace ng_forge_exports

// The shared body of both iso exports. It resolves the selected object in the case's list, lets
// the shown frame update its own copies, and writes the copy with the same ID. A false return
// without a message means that there is no case, frame, path, selection or shown object, or that
// the write failed.
bool NGForgeReader::CmdExportIso(const XJString& parameters, const IsoExportKind& kind)
{
    using namespace ng_forge_exports;
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJView* view = NGGetActiveView();
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    XJString path;
    if (!viewCase || !frame || !ReadIsoPath(parameters, path))
        return false;
    XJOutputFile out(path);
    if (!Begin(out))
        return false;
    const int index = (viewCase->*kind.selected)();
    const XJDerivedObjectList* list = kind.list(*viewCase);
    // The selected index is checked against the list as it stands now, because GetID below is
    // given it unchecked.
    if (index < 0 || !list || index >= list->GetCount())
        return false;
    (frame->*kind.update)(*list, false, nullptr);
    // Only valid after the update just above, which may add or change the frame's shown objects.
    const int displayIndex = (frame->*kind.find)(list->GetID(index));
    // Written beside the file and put in place only when complete, so a
    // failed export keeps what the last one wrote.
    if (displayIndex < 0 || !out.Commit(kind.write(*frame, displayIndex, out.GetTempName())))
        return false;
    PostInfoMessage(
        XJString::Format("\n%s %s", ~Translate(XJString(kind.exported), XJString("")), ~path));
    Echo(XJString(kind.command) + parameters);
    return true;
}

bool NGForgeReader::MenuExportIso(const IsoExportKind& kind)
{
    using namespace ng_forge_exports;
    // The export adds ".stl" to a name without extension: the question
    // whether to replace a file is about that name.
    const QString chosen = XJQGetSaveFileName(
        nullptr, ToQt(Translate(XJString(kind.title), XJString(""))),
        ToQt(XJFileJoinPath(GetDirectory(), XJString(kind.fileName))),
        ToQt(Translate(XJString("STL files (*.stl)"), XJString(""))), nullptr,
        [](const QString& typed, const QString&)
        {
            // Quotes the typed name and reads it as the command would, so both follow one rule for
            // the extension. The path stays blank when nothing usable was typed.
            XJString path;
            ReadIsoPath(XJString::Format("\"%s\"", ~XJFileToUnixPath(FromQt(typed))), path);
            return ToQt(path);
        });
    if (chosen.isEmpty())
        return true;
    return CmdExportIso(XJString::Format("\"%s\"", ~FromQt(chosen)), kind);
}

bool NGForgeReader::CmdExportIsoSurface(const XJString& parameters, const NGFEMReaderContext&)
{
    return CmdExportIso(parameters, ng_forge_exports::kIsoSurfaceExport);
}

bool NGForgeReader::CmdExportIsoVolume(const XJString& parameters, const NGFEMReaderContext&)
{
    return CmdExportIso(parameters, ng_forge_exports::kIsoVolumeExport);
}

bool NGForgeReader::MenuExportIsoSurface(const NGFEMReaderContext&)
{
    return MenuExportIso(ng_forge_exports::kIsoSurfaceExport);
}

bool NGForgeReader::MenuExportIsoVolume(const NGFEMReaderContext&)
{
    return MenuExportIso(ng_forge_exports::kIsoVolumeExport);
}

// A state of 0 means that the menu entry can be used, 1 that it cannot. It asks for the same
// filled frame as MenuExportUNV and in addition for an animation that is not running.
void NGForgeReader::GetUNVExportState(unsigned char& state, const NGFEMReaderContext&)
{
    XJView* view = NGGetActiveView();
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    const bool running = view && view->GetAnimationControl()->IsAnimationRunning();
    const bool enabled = frame && !running && frame->GetNumNodes() > 0 &&
                         frame->GetNumElements() > 0 && frame->GetNumParts() > 0;
    state = enabled ? 0 : 1;
}

// Writes the visible parts of the current frame as UNV files and then appends the results listed
// by GetResultNames. Failures return false with a text in the result; an aborted dialog or a frame
// without visible parts returns true with an information message, as neither is an error.
bool NGForgeReader::MenuExportUNV(const NGFEMReaderContext&, NGFEMReaderActionResult& result)
{
    using namespace ng_forge_exports;
    auto refuse = [&result](const char* text)
    {
        result.m_sErrorText = text;
        return false;
    };
    XJView* view = NGGetActiveView();
    if (!view)
        return refuse("No view is active");
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    if (!frameSet)
        return refuse("No current FrameSet in View");
    XJFrame* frame = view->GetCurrentFrame();
    if (!frame)
        return refuse("No current Frame in View");
    if (frame->GetNumNodes() <= 0)
        return refuse("No Nodes in current Frame");
    if (frame->GetNumElements() <= 0)
        return refuse("No Elements in current Frame");
    if (frame->GetNumParts() <= 0)
        return refuse("No Parts in current Frame");
    XJDatabase* database = frameSet->GetDatabase();
    if (!database)
        return refuse("No Database in FrameSet");
    const XJDatabaseMetaData* metaData = database->GetMetaData();
    if (!metaData)
        return refuse("No Metadata in Database");

    // The proposal is the database's name in the analysis folder, with its extension replaced by
    // an underscore: "ring.abc" gives "ring_".
    XJString base = XJFileToUnixPath(XJFileJoinPath(GetDirectory(), database->GetName()));
    XJFileRemoveExtension(base);
    base += "_";
    bool aborted = false;
    int visible = 0;
    // Runs again only when the user asks for a new base name after a clash. The dialog then starts
    // from the base entered last.
    for (bool ask = true; ask;)
    {
        ask = false;
        // The base is no file that is written: the files of the parts are
        // asked about below.
        const QString answer = XJQGetSaveFileName(
            MainWindow(), QStringLiteral("Specify UNV base-filename"), ToQt(base),
            QStringLiteral("Base-filename (*.*)"), nullptr, nullptr, QString(), false);
        if (answer.trimmed().isEmpty())
        {
            aborted = true;
            break;
        }
        base = XJFileToUnixPath(FromQt(answer));
        XJFileRemoveExtension(base);
        // Counting starts over in each round, because a round that was broken off has counted only
        // some of the parts.
        visible = 0;
        bool questioning = true;
        for (int i = 0; i < frame->GetNumParts() && !ask; ++i)
        {
            const XJPart* part = frame->GetPart(i);
            const XJFrameSetPartAttributes* attributes = part ? part->GetPartAttributes() : nullptr;
            // A part without attributes has nothing that hides it and counts as visible.
            if (!part || (attributes && !attributes->m_draw.m_bVisible))
                continue;
            ++visible;
            const XJIdQuad& identity = part->GetPartIdentity();
            const XJDataFEMPartInfo* info =
                metaData->FindPartInfo(XJPartKey(identity.geometryID, identity.partID));
            // A part unknown to the metadata is named after its place in the frame, so the third
            // one becomes "Part0003".
            const XJString name = info ? info->GetName() : XJString::Format("Part%04d", i + 1);
            // The name is built by the writer's own function, so the files checked here follow its
            // naming rule.
            const XJString file = NGTransvalorUNVWriter::PartFileName(base, name);
            // Once the question has been answered the remaining parts are still counted but no
            // longer checked.
            if (!questioning || !XJFileCheckAccess(file, 3))
                continue;
            QMessageBox box(QMessageBox::Question, QStringLiteral("Output file already exist"),
                            QStringLiteral("One or more output files already exists"),
                            QMessageBox::NoButton, MainWindow());
            QPushButton* overwrite =
                box.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
            QPushButton* rename =
                box.addButton(QStringLiteral("Assign New Basename"), QMessageBox::ActionRole);
            QPushButton* abort =
                box.addButton(QStringLiteral("Abort All"), QMessageBox::RejectRole);
            // Abort is both the default and the escape button, so pressing Enter or closing the
            // box does not overwrite anything.
            box.setDefaultButton(abort);
            box.setEscapeButton(abort);
            box.exec();
            // Overwriting is granted once for all remaining files and not file by file.
            if (box.clickedButton() == overwrite)
                questioning = false;
            else if (box.clickedButton() == rename)
                ask = true;
            else
            {
                aborted = true;
                questioning = false;
            }
        }
    }
    if (aborted)
    {
        PostInfoMessage(XJString("Export aborted"));
        return true;
    }
    if (visible == 0)
    {
        PostInfoMessage(XJString("No visible parts to export to UNV"));
        return true;
    }
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return refuse("No command handler");
    NGUILink* link = NGGetUILink();
    // Lives until the function returns, so it spans the parts, the results and the restoring of
    // the display.
    NGWaitCursorScope wait(link);
    NGCMExport& exporter = handler->GetExportModule();
    // Results up to 255 count as failure here and in the call for the results below.
    if (exporter.Partstransvalorunv(base, true, true) <= 255)
        return refuse("The UNV part files could not be written");
    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    if (!generator)
        return refuse("No frame generator in FrameSet");
    // The loop below changes which result the user sees, so the present one is remembered. restore
    // has to run on each way out after this point, the failing one included.
    const XJResultID remembered = generator->GetFringeResultID();
    auto restore = [&]()
    {
        generator->SetFringeResultID(remembered);
        generator->GenerateDisplayModel(nullptr, -1, true, false);
    };
    // Names that the database does not know are skipped without a message, since not every case
    // holds every result.
    for (const std::string& wanted : GetResultNames())
    {
        const XJDataResultInfo* found = nullptr;
        for (int r = 0; r < metaData->m_apScalarInfo.GetNumItems() && !found; ++r)
        {
            const XJDataResultInfo* info = metaData->m_apScalarInfo[r];
            if (info && info->GetName() == wanted.c_str())
                found = info;
        }
        if (!found)
            continue;
        // The result is selected and the display model regenerated before the export call, which
        // is given just the base name and no result. Changing this order would pair the call with
        // the previous result.
        generator->SetFringeResultID(XJResultID(found->GetID(), -1));
        generator->GenerateDisplayModel(nullptr, -1, true, false);
        if (exporter.Resultstransvalorunv(base, true) <= 255)
        {
            restore();
            return refuse("The UNV results could not be appended");
        }
    }
    restore();
    return true;
}

// Around an XJFx export of a FORGE case plotted against one quantity: the
// states' reference values swapped for the quantity's (NGForgeStateValue)
// and back.
void NGCMExport::ApplyForgeStateValues(XJView* view, XJFloatArray& values, bool restore)
{
    // Both casts give null for a null pointer or another type, so a view of a different kind
    // leaves the values untouched.
    NGView* ngView = dynamic_cast<NGView*>(view);
    NGViewCase* viewCase = ngView ? dynamic_cast<NGViewCase*>(ngView->GetViewCase()) : nullptr;
    XJPlotManager* plots = XJAPIGetPlotManager();
    // The quantity is taken from the x axis of the only plot; with none or several there is no
    // single quantity to use. The test runs in both passes, so the plot must still be there when
    // the values are put back.
    if (!viewCase || !plots || plots->GetNumPlots() != 1 || !plots->GetPlot(0))
        return;
    const XJString quantity = plots->GetPlot(0)->GetXAxis().GetTitle();
    XJDatabase* database = viewCase->GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // The values are counted over the frames that have a state entry, so
    // that restoring puts each back where it came from.
    int k = 0;
    for (int i = 0; i < viewCase->GetNumFrames(); ++i)
    {
        XJFrame* frame = viewCase->GetFrame(i);
        const XJDataState* state = frame ? frame->GetDataState() : nullptr;
        XJDataStateInfo* info =
            state && meta ? meta->m_apStateInfo.FindByID(state->GetID()) : nullptr;
        // Skipped in the same way in both passes, which keeps the counting in step: if the second
        // of three frames has no entry, values[0] belongs to the first frame and values[1] to the
        // third.
        if (!info)
            continue;
        if (restore)
        {
            // Guards against an array shorter than the number of entries, whose remaining states
            // keep what they have.
            if (k < values.GetNumItems())
                info->m_fReferenceValue = values[k];
            ++k;
            continue;
        }
        // Saved even when the value below is not replaced, because restoring expects one value per
        // entry. Values are appended here but read back from 0, so the array must be empty when
        // the first pass starts.
        values.Insert(values.GetNumItems(), info->m_fReferenceValue);
        const float value = NGForgeStateValue(viewCase, frame, quantity);
        // A value above 2.99e38 is not taken over, and the state then keeps its own reference
        // value.
        if (!(value > 2.99e38f))
            info->m_fReferenceValue = value;
    }
}
