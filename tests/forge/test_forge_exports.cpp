// The forming reader's exports and the per-part universal files, on a small
// model of three parts written here (two separate hexahedral cubes, a cube
// of tetrahedra, and a shell part whose name holds a path): files read back
// byte for byte, by the kit's universal-file reader, by gmsh, ezdxf and
// numpy-stl.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGCMExport.h"
#include "NGFEMReader.h"
#include "NGForgeReader.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGTransvalorUNV.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartVectorResult.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_sdrclib.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace test_forge_exports
{
// Opened in binary so that the bytes compared are the bytes on disk. A path that cannot be opened
// gives an empty string, the same as an empty file, so callers that need the difference check
// Exists or a non-empty text first.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Existence is tested by opening for reading, so a file that is there but cannot be read counts as
// absent.
bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Output of a peer script; "" when it failed.
std::string RunPython(const std::string& script, const std::string& argument)
{
    corvex_test::TempFolder folder("forge_py");
    const std::string file = folder.Path("peer.py");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // interpreter is started on the file. A named stream still open here could leave the script
    // cut short.
    std::ofstream(file) << script;
    // Single quotes keep blanks in both paths, but a path holding a single quote would end the
    // quoting early. Warnings are silenced because callers compare the whole output, and stderr
    // joins stdout so that a traceback appears in the failed comparison.
    const std::string command = "/usr/bin/python3 -W ignore '" + file + "' '" + argument + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string out;
    char buffer[4096];
    size_t n = 0;
    // fread returns short counts at the end of the stream, so n and not the buffer size decides
    // how much is appended; the text need not end in a zero byte.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // A non-zero exit status puts "FAILED: " in front of whatever was printed, which no expected
    // output starts with. Only a pipe that could not be opened gives an empty string.
    return pclose(pipe) == 0 ? out : "FAILED: " + out;
}

// A weight of 1, 10 and 100 per axis gives each node of the model its own value, at least 1 from
// any other: (1,1,1) is 111, (4,0,0) is 4, (2,6.5,5) is 567. A reader test can therefore recompute
// the value from the coordinates alone and notice swapped nodes.
float Temperature(double x, double y, double z)
{
    return float(x + 10.0 * y + 100.0 * z);
}

// Serves for the model's nodes and for points parsed back from boundary files.
struct Point
{
    double x, y, z;
};

// Nodes 1-8 and 9-16: two unit cubes of BILLET at x 0 and 3; 17-24 a cube
// of five tetrahedra (DIE) at y 3; 25-29 a quadrilateral and a triangle at
// z 5 in the part named "../x".
std::vector<Point> ModelNodes()
{
    std::vector<Point> nodes;
    // Corners go round the lower face and then round the upper one in the same sense, the order in
    // which ModelText lists the nodes of a hexahedron. A node's ID is its index here plus one, so
    // the order of these calls fixes every ID used in the tests.
    auto cube = [&](double x0, double y0)
    {
        const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& p : c)
            nodes.push_back({x0 + p[0], y0 + p[1], p[2]});
    };
    cube(0, 0);
    cube(3, 0);
    cube(0, 3);
    nodes.push_back({0, 6, 5});
    nodes.push_back({1, 6, 5});
    nodes.push_back({1, 7, 5});
    nodes.push_back({0, 7, 5});
    // The tip of the triangle 26 29 27, which shares the edge between nodes 26 and 27 with the
    // quadrilateral.
    nodes.push_back({2, 6.5, 5});
    return nodes;
}

std::string ModelText()
{
    const std::vector<Point> nodes = ModelNodes();
    std::string s = "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    char line[160];
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        std::snprintf(line, sizeof line, "%d %g %g %g\n", int(i + 1), nodes[i].x, nodes[i].y,
                      nodes[i].z);
        s += line;
    }
    // Element IDs run on through the three parts: 1 and 2 here, 3 to 7 in DIE, 8 and 9 in the
    // shell part. The selection tests depend on this, taking element 4 for DIE and 8 for "../x".
    s += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"BILLET\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n1 1 2 3 4 5 6 7 8\n2 9 10 11 12 13 14 15 16\n";
    // Four tetrahedra each cut off one corner of the cube (17, 19, 22 and 24), and the last, 18 20
    // 21 23, fills the middle. Together they use all eight nodes, so the part exports eight nodes
    // and five elements.
    s += "\n*ELEMENTS 2\n%NODES #1\n%NAME \"DIE\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 2\n"
         "%TETRAHEDRONS\n3 17 18 20 21\n4 18 19 20 23\n5 18 21 22 23\n6 20 21 23 24\n"
         "7 18 20 21 23\n";
    // The part name holds a path step on purpose: used unchanged in a file name it would lead out
    // of the export folder.
    s += "\n*ELEMENTS 3\n%NODES #1\n%NAME \"../x\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 3\n"
         "%QUADS\n8 25 26 27 28\n%TRIANGLES\n9 26 29 27\n";
    s += "\n*CORVEXGEOMETRY 1\n%NAME \"Blocks\"\n%STEP 1\n%ELEMENTS\n1\n2\n3\n";
    s += "\n*CORVEXSCALAR 1\n%NAME \"TEMPERATURE\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Step 1\"\n"
         "%STEPTIME 1\n101\n";
    s += "\n*RESULTS 101\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // Nine significant digits are enough to bring a float back unchanged, so the values loaded
        // equal those of Temperature, for example 110 at node 8.
        std::snprintf(line, sizeof line, "%d %.9g\n", int(i + 1),
                      double(Temperature(nodes[i].x, nodes[i].y, nodes[i].z)));
        s += line;
    }
    // A velocity per node, (x, y, z) of the node; a flow per element of
    // the tetrahedra, given for the first three of the five only.
    s += "\n*CORVEXVECTOR 2\n%NAME \"VELOCITY\"\n%RESULT_ID #2\n%STEP 1\n%STEPNAME \"Step 1\"\n"
         "%STEPTIME 1\n102\n";
    s += "\n*RESULTS 102\n%WITH_ID\n%DIMENSION 3\n%PER_NODE #1\n";
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // The velocity repeats the node's own position, so a test can check each exported vector
        // against the coordinates in the same file without a table of values.
        std::snprintf(line, sizeof line, "%d %g %g %g\n", int(i + 1), nodes[i].x, nodes[i].y,
                      nodes[i].z);
        s += line;
    }
    s += "\n*CORVEXVECTOR 3\n%NAME \"FLOW\"\n%RESULT_ID #3\n%STEP 1\n%STEPNAME \"Step 1\"\n"
         "%STEPTIME 1\n103\n";
    // Values exist for elements 3, 4 and 5 of the block's 3 to 7, and they differ in length (1, 2,
    // 3).
    s += "\n*RESULTS 103\n%WITH_ID\n%DIMENSION 3\n%PER_ELEMENT #2\n3 1 0 0\n4 2 0 0\n5 3 0 0\n";
    s += "\n*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
         "%REF_TIME\n";
    return s;
}

class ForgeExports : public app_test_env::CommandTest
{
  protected:
    // A value set as the property pane sets it, with the view update after.
    static bool Apply(NGPropertiesObject* object, int propertyID,
                      const std::function<void(NGPropVal*)>& set)
    {
        // The property ID is turned into an index first, because GetValue and ApplyValue both take
        // the index. A value that is not there ends the call with false before the setter runs.
        const int index = object->FindValueIndex(propertyID);
        NGPropVal* value = object->GetValue(index);
        if (!value)
            return false;
        set(value);
        // ApplyValue fills both words. A non-zero flags is handed on to UpdateView; without that
        // step the model would hold the new value while the view was not told to follow it.
        int word = 0;
        int flags = 0;
        const bool ok = object->ApplyValue(index, &word, &flags);
        if (ok && flags)
            object->GetObjectClass()->UpdateView(flags);
        return ok;
    }
    void SetUp() override
    {
        CommandTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // look for it, and for a skip, before it goes on.
        if (HasFatalFailure() || IsSkipped())
            return;
        const std::string model = m_folder.Path("blocks.xjf");
        // The temporary stream closes the file at the end of the statement, so "database add"
        // finds it complete.
        std::ofstream(model) << ModelText();
        // Run gives 256 for a command that succeeded, and the refused exports below give 16. For
        // "case activeselect" anything under 512 is accepted.
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("database add \"" + model + "\""), 256u) << Messages();
        ASSERT_LT(Run("case activeselect"), 512u);
        // The database goes by the file's name without its extension, so this command and the file
        // name blocks.xjf have to change together.
        ASSERT_EQ(Run("case database blocks"), 256u) << Messages();
        // Read only after the database has been assigned. The fixture keeps the pointer for the
        // tests and does not delete it.
        m_case = NGGetActiveViewCase();
        ASSERT_NE(m_case, nullptr);
        ASSERT_NE(Frame(), nullptr);
    }
    // Looked up anew at each call and not stored, so a test sees the frame that is current after
    // its latest command. Null when no view is active.
    XJFrame* Frame() const
    {
        XJView* view = NGGetActiveView();
        return view ? view->GetCurrentFrame() : nullptr;
    }
    std::string Dir(const std::string& name) const { return m_folder.Path(name); }

    corvex_test::TempFolder m_folder{"forge_exports"};
    NGViewCase* m_case = nullptr;
    // The tests call sub-commands and menu entries directly on this reader object. It is not the
    // one attached to the loaded database, which the analysis test fetches with NGGetFEMReader.
    NGForgeReader m_reader;
    NGFEMReaderContext m_context;
};

// ------------------------------------------------------------ universal files

// The kit's reader of universal files over one file, its errors collected.
struct KitUNV
{
    // As a member initializer this runs before the constructor body, so the kit object exists by
    // the time the error handler is read.
    vdm_SDRCLib* p = vdm_SDRCLibBegin();
    // The handler in force is remembered and put back by the destructor, so that reading a file
    // with the kit leaves the program's own error handling as it was.
    KitUNV() { vut_getErrorHandler(&m_previous); }
    ~KitUNV()
    {
        // Open may never have been called or may have failed, so the library is closed only if
        // frame.type is set. Closing comes before End, which disposes of the object that holds the
        // frame.
        if (p->frame.type)
            vdm_SDRCLibClose(p);
        vdm_SDRCLibEnd(p);
        vut_setErrorHandler(m_previous);
    }
    // Returns the kit's error code, 0 when the file was read. Node, Label and NodeResult use the
    // frame's connectivity and library, so call them only after a 0.
    int Open(const std::string& path)
    {
        vdm_SDRCLibOpen(p, 0, path.c_str(), VDM_SDRCLIB_TYPE);
        return p->frame.ierr;
    }
    std::array<double, 3> Node(int index)
    {
        // The kit function takes a list of entities and fills one row per entity; here the list
        // has one. Indices count from 1.
        double x[1][3] = {{0, 0, 0}};
        vis_ConnectCoordsdv(p->frame.connect, 1, &index, x);
        return {x[0][0], x[0][1], x[0][2]};
    }
    // enttype 1 asks for a node, any other value for an element. The label starts at 0, which no
    // exported entity carries because the labels begin at 1, so a query that fills nothing shows
    // up as a mismatch.
    int Label(int enttype, int index)
    {
        int label = 0;
        if (enttype == 1)
            vis_ConnectNodeAssoc(p->frame.connect, 10, 1, &index, &label);
        else
            vis_ConnectElemAssoc(p->frame.connect, 10, 1, &index, &label);
        return label;
    }
    // The values of the first result dataset holding one value per node.
    std::vector<float> NodeResult()
    {
        // Results are told apart by shape and name: the dataset must have an object, one value per
        // node and a name beginning with TEMP. The first one that fits is read.
        for (int i = 0; i < p->frame.numdataset; ++i)
        {
            char name[VDM_NAME_MAX];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(p->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            void* object = nullptr;
            vdm_LibraryGetObject(p->frame.library, i, &object);
            if (!object || lrec != p->frame.numnp || std::string(name).rfind("TEMP", 0) != 0)
                continue;
            // The filler lies outside the model's range of 0 to 571, so an entry the kit did not
            // fill fails the temperature check instead of passing by chance.
            std::vector<float> v(size_t(lrec), -99.0f);
            vdm_SDRCLibReadDataset(p, i, v.data());
            return v;
        }
        // An empty vector means that no dataset fitted; the caller asserts the size before it
        // indexes.
        return {};
    }

  private:
    vut_ErrorHandler m_previous = nullptr;
};

// The order matters: results are chosen for the view, the part files are written, FLOW is
// shortened, and only then are the results appended to those files. The combined command at the
// end does both exports in one go.
TEST_F(ForgeExports, PartFilesHoldEachPartsNodesElementsAndTemperatures)
{
    // These choices decide what the result export writes. "addvector" keeps VELOCITY and adds FLOW
    // beside it, which gives DIE two vector results to put into one dataset.
    ASSERT_EQ(Run("result fringes TEMPERATURE"), 256u) << Messages();
    ASSERT_EQ(Run("result vector VELOCITY"), 256u) << Messages();
    ASSERT_EQ(Run("result addvector FLOW"), 256u) << Messages();
    // The base is a folder of its own, so that a name climbing out of it
    // would land beside it.
    ASSERT_EQ(system(("mkdir -p '" + Dir("sub") + "'").c_str()), 0);
    const std::string base = Dir("sub") + "/";
    // The last switch is overwrite. It can be off here because the folder is new; the same line is
    // refused further down, once the files exist.
    ASSERT_EQ(Run("export partstransvalorunv \"" + base + "\", on, off"), 256u) << Messages();
    EXPECT_TRUE(Said("3 of 3 visible parts in the current view were exported to UNV files"))
        << Messages();
    // A per-element result shorter than the part's elements (as a reader may
    // leave one): only the vectors it holds are written.
    {
        XJFrame* frame = Frame();
        // A part of the frame carries only IDs, so its name comes from the database's metadata, by
        // geometry and part ID.
        const XJDatabaseMetaData* meta = m_case->GetDatabase()->GetMetaData();
        bool cut = false;
        for (int i = 0; i < frame->GetNumParts(); ++i)
        {
            XJPart* part = frame->GetPart(i);
            const XJIdQuad& id = part->GetPartIdentity();
            const XJDataFEMPartInfo* info = meta->FindPartInfo(XJPartKey(id.geometryID, id.partID));
            // The test of info stands first in the condition, so a part without metadata skips the
            // loop before its name is asked for.
            for (int v = 0; info && info->GetName() == "DIE" && v < part->GetNumVectorResults();
                 ++v)
            {
                XJDataPartVectorResult* data = part->GetVectorResult(v)->GetDataPartResult();
                // FLOW is recognised by what it holds, mapping 2 and five vectors, one for each
                // tetrahedron. VELOCITY on the same part is per node and has eight.
                if (data && data->GetMapping() == 2 && data->GetVectors() &&
                    data->GetVectors()->GetNumItems() == 5)
                {
                    // Takes away the last two of the five and leaves three, the number counted at
                    // the end of the vector check.
                    data->GetVectors()->Remove(3, 2);
                    cut = true;
                }
            }
        }
        // Without this the test would still run if no such result were found, and the short case
        // would go unchecked.
        ASSERT_TRUE(cut) << "no per-element vectors of five elements on DIE";
    }
    ASSERT_EQ(Run("export resultstransvalorunv \"" + base + "\", on"), 256u) << Messages();

    // Nodes per part (display nodes, labels from 1); elements of mapped
    // types only: hexahedra give none, the shell part a quad and a triangle.
    const struct
    {
        const char* file;
        int nodes;
        // For BILLET the 16 nodes are two cubes of eight, and the count of 0 means that no element
        // dataset is written at all. DIE has its five tetrahedra, the shell part its two faces.
        int elements;
    } parts[] = {{"BILLET.unv", 16, 0}, {"DIE.unv", 8, 5}, {"..unv", 5, 2}};
    for (const auto& part : parts)
    {
        const std::string path = base + part.file;
        ASSERT_TRUE(Exists(path)) << path << "\n" << Messages();
        const std::string text = ReadFile(path);
        // rfind with position 0 asks whether the text starts with the given string. The header
        // repeats the full path of the file itself.
        EXPECT_EQ(text.rfind("    -1\n   151\n" + path + "\nCorvex Pelta Results\n", 0), 0u)
            << text.substr(0, 200);
        // The last two factors are floats printed with the digits of a double, hence
        // 1.7999999523162842 for 1.8f and 459.67001342773438 for 459.67f. Computing them in double
        // would change these bytes.
        EXPECT_NE(text.find("    -1\n   164\n         1         Meter (SI) \n"
                            "   1.0000000000000000e+03   1.0000000000000000e+06"
                            "   1.7999999523162842e+00\n   4.5967001342773438e+02\n    -1\n"),
                  std::string::npos)
            << text.substr(0, 600);
        if (part.elements == 0)
        {
            EXPECT_EQ(text.find("  2412\n"), std::string::npos) << part.file;
            continue; // the kit reads no model without elements
        }
        KitUNV kit;
        ASSERT_EQ(kit.Open(path), 0) << path;
        EXPECT_EQ(kit.p->frame.numnp, part.nodes) << part.file;
        EXPECT_EQ(kit.p->frame.numel, part.elements) << part.file;
        // Labels restart at 1 in each file: elements 3 to 7 of the model become 1 to 5 in DIE.unv.
        for (int e = 1; e <= part.elements; ++e)
            EXPECT_EQ(kit.Label(4, e), e) << part.file;
        const std::vector<float> temperatures = kit.NodeResult();
        // A fatal check, because the loop below indexes the vector by node number.
        ASSERT_EQ(int(temperatures.size()), part.nodes) << part.file;
        for (int n = 1; n <= part.nodes; ++n)
        {
            EXPECT_EQ(kit.Label(1, n), n);
            const std::array<double, 3> x = kit.Node(n);
            // The expected value is computed from the coordinates in the same file. Temperatures
            // of different nodes lie at least 1 apart, so the tolerance allows for rounding but
            // not for a value on the wrong node.
            EXPECT_NEAR(temperatures[size_t(n - 1)], Temperature(x[0], x[1], x[2]), 0.05)
                << part.file << " node " << n;
        }
    }
    // The vector results of DIE share one dataset 55 after the temperature:
    // VELOCITY per node (labels 1..8, each the node's position), then FLOW
    // per element with labels running on, as many as the result holds.
    {
        const std::string text = ReadFile(base + "DIE.unv");
        const size_t head = text.find("    -1\n    55\nVELOCITY\n");
        ASSERT_NE(head, std::string::npos) << text;
        std::istringstream in(text.substr(head));
        std::string line;
        // Skips the delimiter and the dataset number, five name lines and three header records,
        // ten lines in all, to reach the first label line.
        for (int i = 0; i < 2 + 5 + 3; ++i)
            std::getline(in, line);
        KitUNV kit;
        ASSERT_EQ(kit.Open(base + "DIE.unv"), 0);
        int label = 0;
        int perElement = 0;
        // Each record is two lines, a label line and a line of three components. The closing
        // delimiter ends the loop.
        while (std::getline(in, line) && line != "    -1")
        {
            int read = 0, components = 0;
            // One number is enough, because a node record has only its label; components then
            // keeps its 0. An element record gives a second number, the count of components.
            ASSERT_GE(std::sscanf(line.c_str(), "%d %d", &read, &components), 1) << line;
            EXPECT_EQ(read, ++label);
            double v[3] = {0, 0, 0};
            ASSERT_TRUE(std::getline(in, line));
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]), 3) << line;
            // DIE has eight nodes, so labels 1 to 8 belong to VELOCITY and 9 onwards to FLOW.
            if (label <= 8)
            {
                EXPECT_EQ(components, 0) << "a node record holds the label alone";
                const std::array<double, 3> x = kit.Node(label);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(v[c], x[size_t(c)], 1e-3) << "node " << label;
            }
            else
            {
                EXPECT_EQ(components, 3);
                ++perElement;
            }
        }
        // Three and not five: the writer followed the shortened result, not the number of elements
        // in the part.
        EXPECT_EQ(perElement, 3);
    }
    // The part named "../x" stays inside the chosen folder.
    EXPECT_FALSE(Exists(Dir("x.unv")));

    // An independent reader sees the same mesh. It knows the node dataset
    // only under its newer number, 2411, whose records are laid out alike.
    const std::string gmsh = RunPython(R"(
import sys, gmsh, tempfile, os
lines = open(sys.argv[1]).read().split("\n")
assert lines.count("   781") == 1 and "  2411" not in lines
renamed = os.path.join(tempfile.mkdtemp(), "renamed.unv")
open(renamed, "w").write("\n".join("  2411" if l == "   781" else l for l in lines))
gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
gmsh.open(renamed)
tags, coords, _ = gmsh.model.mesh.getNodes()
types, etags, _ = gmsh.model.mesh.getElements()
print(len(tags), sum(len(t) for t in etags), sorted(int(t) for t in tags)[-1])
gmsh.finalize()
)",
                                       base + "DIE.unv");
    // Eight nodes with a largest tag of 8 means that the labels run from 1 without gaps.
    EXPECT_EQ(gmsh, "8 5 8\n");

    // Without overwrite an existing file is refused, and with every part
    // refused the command fails.
    ClearMessages();
    EXPECT_EQ(Run("export partstransvalorunv \"" + base + "\", on, off"), 16u);
    EXPECT_TRUE(Said("Unable to export file (" + base + "DIE.unv). Already exist")) << Messages();
    // The combined command refuses in the same way, and it must not report success after writing
    // nothing.
    EXPECT_EQ(Run("export transvalorunv \"" + base + "\", on, off"), 16u);
    EXPECT_FALSE(Said("UNV Export done!"));
    ClearMessages();
    EXPECT_EQ(Run("export transvalorunv \"" + base + "\", on, on"), 256u) << Messages();
    EXPECT_TRUE(Said("Replacing existing file (" + base + "DIE.unv)"));
    EXPECT_TRUE(Said("UNV Export done!"));
}

TEST_F(ForgeExports, ResultsNeedThePartFilesAndAFolderThatTakesThem)
{
    ClearMessages();
    // The base is a plain prefix in front of the part name, not a folder: "none_" leads to
    // none_DIE.unv. Only a base that ends in a slash, as in the second half, puts the files inside
    // a folder.
    const std::string base = Dir("none_");
    EXPECT_EQ(Run("export resultstransvalorunv \"" + base + "\", on"), 16u);
    EXPECT_TRUE(Said("File (" + base + "DIE.unv) don't exist. Unable to append result."))
        << Messages();
    // Overwrite is on here, so the refusal comes from opening the file and not from one that
    // already exists.
    const std::string missing = Dir("no/such/folder/");
    EXPECT_EQ(Run("export partstransvalorunv \"" + missing + "\", on, on"), 16u);
    EXPECT_TRUE(Said("Unable to open UNV export file (" + missing + "DIE.unv)")) << Messages();
}

TEST(TransvalorUNV, NamesDatesAndDataTypes)
{
    const struct
    {
        const char* base;
        const char* part;
        const char* file;
    } names[] = {
        {"out_", "A", "out_A.unv"},
        {"out_", "plate.1", "out_plate.unv"},
        // Separators become '_'; the name's last dot still starts its
        // extension, so "../x" ends as "..unv", inside the folder.
        {"/d/", "../x", "/d/..unv"},
        {"/d/", "a/b", "/d/a_b.unv"},
        {"/d/", "\"a\\b\"", "/d/a_b.unv"},
        {"c:\\w\\", "P", "c:/w/P.unv"},
    };
    // Tracing "../x": the separator turns it into ".._x", the cut at the last dot leaves ".", and
    // ".unv" is added, giving "..unv". Quotes around a name are dropped, and backslashes in the
    // base become slashes instead of underscores.
    for (const auto& row : names)
        EXPECT_EQ(std::string(~NGTransvalorUNVWriter::PartFileName(row.base, row.part)), row.file);
    // Zeroed first, so that the fields not set below are defined. tm_mon counts from 0 and tm_year
    // from 1900, so 11 and 126 stand for December 2026, written "Des" and "26".
    std::tm when{};
    when.tm_mday = 5;
    when.tm_mon = 11;
    when.tm_year = 126;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    EXPECT_EQ(std::string(~NGTransvalorUNVWriter::FormatDate(when)), "05-Des-26 07:08:09");
    // Twelve is one past the last month; the formatter then writes "Mnd" in place of a month name.
    when.tm_mon = 12;
    EXPECT_EQ(std::string(~NGTransvalorUNVWriter::FormatDate(when)), "05-Mnd-26 07:08:09");
    // Names must match exactly, including case: "temperature" gets 0 like any unknown name, while
    // "TEMPERATURE" gets 5.
    const std::map<std::string, int> types = {
        {"TEMPERATURE", 5}, {"VELOCITY", 8},    {"PRESSURE", 11}, {"EQ_STRESS", 2},
        {"STRAIN_RATE", 3}, {"temperature", 0}, {"OTHER", 0}};
    for (const auto& row : types)
        EXPECT_EQ(NGTransvalorUNVWriter::SpecificDataType(row.first.c_str()), row.second)
            << row.first;
}

TEST(TransvalorUNV, RealsAreWrittenAsTheFormatterWritesThem)
{
    // The writer's own conversion must give the bytes of "%25.16e" and
    // "%13.4e": halfway cases, tiny, huge, negative zero, not-a-number.
    std::vector<double> values = {0.0,     -0.0,     1.0,       -1.0,       1.8f,
                                  459.67f, 1.03125,  2.5e-5,    1.00005,    9.99995e9,
                                  1e-310,  1.7e308,  -3.4e38,   1e100,      123456789012345678.0,
                                  NAN,     INFINITY, -INFINITY, 0.00012345, 99999.5};
    // A fixed start value for a shift-and-xor generator: each run tests the same numbers, so a
    // failure can be repeated.
    std::uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double v = 0;
        // Uses the 64 random bits as a double, so exponents of every size turn up, along with
        // subnormals and not-a-number patterns, which random decimal values would hardly reach.
        std::memcpy(&v, &state, sizeof v);
        values.push_back(v);
        values.push_back(double(float(v)));
        // Whole multiples of 1/64 between -1562.5 and 1562.5 are exact in binary and often fall
        // halfway between two printable values. For example 66/64 is 1.03125, midway between
        // 1.0312 and 1.0313 at four decimals.
        values.push_back(double(int(state % 200001) - 100000) / 64.0);
    }
    for (double v : values)
        for (const auto& form : {std::pair<int, int>{25, 16}, std::pair<int, int>{13, 4}})
        {
            char expected[96];
            char mine[96];
            // Width and precision are passed as arguments to the two stars, so one format string
            // serves both forms.
            std::snprintf(expected, sizeof expected, "%*.*e", form.first, form.second, v);
            const int n =
                NGTransvalorUNVWriter::FormatE(v, form.first, form.second, mine, int(sizeof mine));
            // A negative return is taken as an empty string, so it fails the comparison; converted
            // to size_t unchanged it would ask for a huge length.
            ASSERT_EQ(std::string(mine, size_t(std::max(n, 0))), std::string(expected))
                << form.first << "." << form.second;
        }
}

TEST(TransvalorUNV, VectorResultsShareOneDatasetWithLabelsRunningOn)
{
    corvex_test::TempFolder folder("unv_vectors");
    const std::string path = folder.Path("v.unv");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    {
        // The writer works on a file it was handed, and this block ends its life before fclose, so
        // it cannot touch a closed file.
        NGTransvalorUNVWriter writer(file);
        const XJVector first[2] = {XJVector(1, 2, 3), XJVector(4, 5, 6)};
        const XJVector second[1] = {XJVector(7, 8, 9)};
        // The 8 is the data type SpecificDataType gives for VELOCITY and reappears as the fourth
        // number of the first header record. The name is repeated on all five name lines.
        writer.BeginVectorDataset(55, "VELOCITY", 8);
        // The last argument tells whether the vectors are per element. With false a record starts
        // with its label alone, with true the label is followed by the component count: "3" and
        // "3" for the single vector of the second call.
        writer.AddVectors(first, 2, false);
        writer.AddVectors(second, 1, true);
        writer.EndVectorDataset();
        // Flush reports whether everything reached the file, and it must come before the text is
        // read back.
        EXPECT_TRUE(writer.Flush());
    }
    std::fclose(file);
    // Labels run on from one vector result to the next.
    const std::string expected = "    -1\n    55\nVELOCITY\nVELOCITY\nVELOCITY\nVELOCITY\n"
                                 "VELOCITY\n         1         1         2         8         2"
                                 "         3\n         1         1         1\n   0.0000e+00\n"
                                 "         1\n   1.0000e+00   2.0000e+00   3.0000e+00\n"
                                 "         2\n   4.0000e+00   5.0000e+00   6.0000e+00\n"
                                 "         3         3\n   7.0000e+00   8.0000e+00   9.0000e+00\n"
                                 "    -1\n";
    EXPECT_EQ(ReadFile(path), expected);
}

// ------------------------------------------------------------------ node list

TEST_F(ForgeExports, NodeListWritesTheSelectedNodesWithTheirParts)
{
    const std::string path = Dir("list.txt");
    // With nothing selected the command fails before it creates a file, which the next line
    // confirms.
    EXPECT_FALSE(m_reader.CmdExportNodeList(path.c_str(), m_context)) << "nothing selected";
    EXPECT_FALSE(Exists(path));
    ASSERT_EQ(Run("selection mode node"), 256u) << Messages();
    // Makes the second "selection node" add to the first; both nodes are expected in the list.
    ASSERT_EQ(Run("selection multiselect on"), 256u) << Messages();
    ASSERT_EQ(Run("selection node 2"), 256u) << Messages();
    ASSERT_EQ(Run("selection node 26"), 256u) << Messages();
    ASSERT_TRUE(m_reader.CmdExportNodeList(path.c_str(), m_context));
    // Node 26 is the second shell node, at (1, 6, 5). The part name is written as it stands, slash
    // included, because here it is text and not part of a path.
    EXPECT_EQ(ReadFile(path), "Node-x\tNode-y\tNode-z\tNode-ID\tPart-name\n"
                              "1\t0\t0\t2\tBILLET\n"
                              "1\t6\t5\t26\t../x\n");
    // An element selection: the item lines hold only a tab and the part.
    ASSERT_EQ(Run("selection mode element"), 256u) << Messages();
    ASSERT_EQ(Run("selection element 4"), 256u) << Messages();
    ASSERT_EQ(Run("selection element 8"), 256u) << Messages();
    ASSERT_TRUE(m_reader.CmdExportNodeList(path.c_str(), m_context));
    EXPECT_EQ(ReadFile(path), "Node-x\tNode-y\tNode-z\tNode-ID\tPart-name\n\tDIE\n\t../x\n");
    // A file that cannot be made is error 1104 on the reader.
    const std::string bad = Dir("no/such/list.txt");
    // The export itself only returns false. Code and text have to be fetched from the reader,
    // where the error was recorded.
    EXPECT_FALSE(m_reader.CmdExportNodeList(bad.c_str(), m_context));
    XJError error;
    ASSERT_TRUE(m_reader.GetError(error, true));
    EXPECT_EQ(error.GetCode(), 1104);
    EXPECT_NE(std::string(~error.GetText()).find("Error opening file: " + bad + " for writing"),
              std::string::npos)
        << ~error.GetText();
}

TEST_F(ForgeExports, SubCommandsThatSucceedAreLoggedAsTheCommandThatRepeatsThem)
{
    const std::string log = Dir("session.pxc");
    // Logging has to start before the exports run, since the test looks for their lines in this
    // file.
    ASSERT_EQ(Run("log \"" + log + "\""), 256u) << Messages();
    const std::string path = Dir("echo list.txt");
    // A failure is not logged.
    EXPECT_FALSE(m_reader.CmdExportNodeList(path.c_str(), m_context));
    ASSERT_EQ(Run("selection mode node"), 256u);
    ASSERT_EQ(Run("selection node 2"), 256u);
    // The same call as the failed one, now with a node selected, so the selection alone decides
    // whether a line is logged.
    ASSERT_TRUE(m_reader.CmdExportNodeList(path.c_str(), m_context));
    EXPECT_FALSE(m_reader.CmdExportIsoSurface(("\"" + Dir("no iso") + "\"").c_str(), m_context));
    const std::string text = ReadFile(log);
    // The path is logged as it was passed in, without added quotes, although it contains a blank.
    EXPECT_NE(text.find("\ntransvalor exportnodelist " + path + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("transvalor exportisosurface"), std::string::npos) << text;
    size_t count = 0;
    // Counts each "transvalor " in the log. The blank keeps longer command names such as
    // "transvalorunv" out of the count, and the single hit shows that neither failed call left a
    // line.
    for (size_t at = text.find("transvalor "); at != std::string::npos;
         at = text.find("transvalor ", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << text;
}

// ----------------------------------------------------------- cut-plane outlines

class ForgeBoundaries : public ForgeExports
{
  protected:
    // Adds one cut plane at z 0.5, facing along z. It passes through both BILLET cubes and through
    // DIE but not the shell at z 5, so an export gives two files.
    void SetUp() override
    {
        ForgeExports::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
        XJCutPlaneManager* manager = m_case->GetCutPlaneManager();
        ASSERT_EQ(manager->GetNumCutPlanes(), 1);
        // Position and normal are set first and Touch comes last, so that the export sees the
        // plane at its new place. The rotation test keeps the same order when it moves the plane.
        manager->SetPosition(0, XJVector(2.0f, 3.5f, 0.5f));
        manager->SetNormal(0, XJVector(0.0f, 0.0f, 1.0f));
        manager->Touch(0);
    }
    // The points of a text or XJF boundary file, after the header lines.
    static std::vector<Point> Points(const std::string& text, size_t skip, size_t count)
    {
        // Reads up to count points but stops at the first line that is not three numbers, so a
        // generous count such as 100 takes exactly the block of points. The skip is 3 for an XJF
        // file and 1 for the text form.
        std::istringstream in(text);
        std::string line;
        for (size_t i = 0; i < skip; ++i)
            std::getline(in, line);
        std::vector<Point> out;
        while (out.size() < count && std::getline(in, line))
        {
            Point p{};
            if (std::sscanf(line.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z) != 3)
                break;
            out.push_back(p);
        }
        return out;
    }
    // Every point one of the square's corners, each corner once, each
    // step along an edge of the square.
    static void ExpectSquareLoop(const std::vector<Point>& loop, double x0, double y0)
    {
        // Ends this helper on a wrong size, which also keeps the modulo below away from an empty
        // loop.
        ASSERT_EQ(loop.size(), 4u);
        std::set<std::pair<int, int>> corners;
        for (size_t i = 0; i < loop.size(); ++i)
        {
            const Point& p = loop[i];
            // The modulo joins the last point to the first, so the closing side is checked like
            // the others.
            const Point& q = loop[(i + 1) % loop.size()];
            EXPECT_NEAR(p.z, 0.5, 1e-5);
            // The sum of both differences is 1 along a side of the unit square, 2 across its
            // diagonal and 0 for a repeated point, so only a walk around the outline passes.
            EXPECT_NEAR(std::fabs(p.x - q.x) + std::fabs(p.y - q.y), 1.0, 1e-5);
            // Rounded offsets from the square's origin: with x0 = 3 a point at x 4 is filed as 1.
            // The set then shows whether all four corners were visited.
            corners.insert({int(std::lround(p.x - x0)), int(std::lround(p.y - y0))});
        }
        EXPECT_EQ(corners, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    }
};

TEST_F(ForgeBoundaries, TwoLoopsOfOnePartInOneFileAndOneFilePerPart)
{
    const std::string base = Dir("cut");
    // After the quoted base come the format and the rotation switch. As used in these tests,
    // format 0 writes .txt, 1 .xjf, 2 .igs, 3 .dxf with points and 4 .dxf with polylines.
    ASSERT_TRUE(m_reader.CmdExportCutplaneBoundaries(("\"" + base + "\",1,0").c_str(), m_context))
        << Messages();
    // Files are numbered in the order of the parts cut: BILLET is 001, DIE 002. The shell is not
    // reached, so no 003 appears.
    const std::string billet = ReadFile(base + "-001.xjf");
    const std::string die = ReadFile(base + "-002.xjf");
    ASSERT_FALSE(billet.empty());
    ASSERT_FALSE(die.empty());
    EXPECT_FALSE(Exists(base + "-003.xjf"));
    // Both cubes of BILLET, one loop after the other.
    const std::vector<Point> points = Points(billet, 3, 100);
    ASSERT_EQ(points.size(), 8u) << billet;
    // The test does not fix which cube comes first. The cubes span x 0 to 1 and 3 to 4, so any
    // first point below 2 belongs to the one at 0.
    const bool firstAtZero = points[0].x < 2.0;
    ExpectSquareLoop({points.begin(), points.begin() + 4}, firstAtZero ? 0 : 3, 0);
    ExpectSquareLoop({points.begin() + 4, points.end()}, firstAtZero ? 3 : 0, 0);
    // Byte for byte: the header, the points as "%g %g %g", the trailer.
    std::string expected = "*XJF-1.00\n\n*NODES 1\n";
    char line[128];
    // The points come from the file itself, so this comparison checks the number format and the
    // surrounding text; their positions were checked by the two loops above.
    for (const Point& p : points)
    {
        std::snprintf(line, sizeof line, "%g %g %g\n", p.x, p.y, p.z);
        expected += line;
    }
    expected += "\n*ELEMENTS 1\n%NAME \"BILLET\"\n%NODES #1\n%POINTS\n1\n2\n3\n4\n5\n6\n7\n8\n"
                "*CORVEXGEOMETRY 1\n%NAME \"Cutplane boundary\"\n%ELEMENTS\n1\n";
    EXPECT_EQ(billet, expected);
    EXPECT_EQ(die.rfind("*XJF-1.00\n\n*NODES 1\n", 0), 0u);
    EXPECT_NE(die.find("%NAME \"DIE\"\n"), std::string::npos) << die;

    // The text form names the part in its first line.
    ASSERT_TRUE(m_reader.CmdExportCutplaneBoundaries(("\"" + base + "\",0").c_str(), m_context));
    const std::string text = ReadFile(base + "-001.txt");
    EXPECT_EQ(text.rfind("// Object name: BILLET\n", 0), 0u) << text;
    EXPECT_EQ(Points(text, 1, 100).size(), 8u);
}

TEST_F(ForgeBoundaries, DxfPolylineReadsBackClosedAndIgesHoldsThePoints)
{
    const std::string base = Dir("poly");
    ASSERT_TRUE(m_reader.CmdExportCutplaneBoundaries(("\"" + base + "\",4,1").c_str(), m_context));
    // The second flag is true only if exactly one point occurs twice, so together the flags
    // describe a ring whose last point repeats its first.
    const std::string ezdxf = RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() in ("POLYLINE", "LWPOLYLINE"):
        pts = [tuple(round(c, 5) for c in p) for p in e.points()]
        print(e.dxftype(), e.is_closed or pts[0] == pts[-1], len(set(pts)) == len(pts) - 1)
)",
                                        base + "-002.dxf");
    // The tetrahedra cut at z 0.5 give one section outline, closed.
    EXPECT_EQ(ezdxf, "POLYLINE True True\n");
    const std::string points = RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(sum(1 for e in doc.modelspace() if e.dxftype() == "POINT"))
)",
                                         base + "-001.dxf");
    // Format 3 writes under the same name as format 4 and replaces that file. One POINT per corner
    // of both BILLET squares gives 8.
    ASSERT_TRUE(m_reader.CmdExportCutplaneBoundaries(("\"" + base + "\",3,1").c_str(), m_context));
    EXPECT_EQ(RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(sum(1 for e in doc.modelspace() if e.dxftype() == "POINT"))
)",
                        base + "-001.dxf"),
              "8\n");
    ASSERT_TRUE(m_reader.CmdExportCutplaneBoundaries(("\"" + base + "\",2,1").c_str(), m_context));
    const std::string iges = ReadFile(base + "-001.igs");
    // 116 is the IGES entity type for a point, with which each point's parameter record begins.
    EXPECT_NE(iges.find("116,"), std::string::npos) << iges.substr(0, 400);
}

TEST_F(ForgeBoundaries, RotationLaysTheCutIntoTheXYPlaneAndInversionSwapsXAndY)
{
    XJCutPlaneManager* manager = m_case->GetCutPlaneManager();
    // Moves the plane to x 0.5, facing along x. Of BILLET it meets only the cube at x 0, so the
    // first file holds one square of four points.
    manager->SetPosition(0, XJVector(0.5f, 3.5f, 0.5f));
    manager->SetNormal(0, XJVector(1.0f, 0.0f, 0.0f));
    manager->Touch(0);
    const std::string turned = Dir("turned");
    const std::string swapped = Dir("swapped");
    // The switch may be written "on" or 1, and both are used here. The third value of the second
    // call asks for x and y to be swapped, which is allowed only together with the rotation.
    ASSERT_TRUE(
        m_reader.CmdExportCutplaneBoundaries(("\"" + turned + "\",0,on").c_str(), m_context));
    ASSERT_TRUE(
        m_reader.CmdExportCutplaneBoundaries(("\"" + swapped + "\",0,1,1").c_str(), m_context));
    // BILLET's first cube cut at x 0.5: a unit square in y and z, turned
    // about -y by a right angle into a plane of constant z.
    const std::vector<Point> points = Points(ReadFile(turned + "-001.txt"), 1, 100);
    ASSERT_EQ(points.size(), 4u);
    std::set<std::pair<long, long>> corners;
    for (const Point& p : points)
    {
        // The former x of 0.5 ends up as z. Its sign depends on the sense of the turn, so the size
        // is checked here, and the next line requires one common z.
        EXPECT_NEAR(std::fabs(p.z), 0.5, 1e-5);
        EXPECT_NEAR(p.z, points[0].z, 1e-6);
        corners.insert({std::lround(p.x), std::lround(p.y)});
    }
    EXPECT_EQ(corners.size(), 4u);
    // The new y is the old one, 0 or 1, while the new x comes from the old z and may carry either
    // sign.
    for (const auto& c : corners)
    {
        EXPECT_EQ(std::abs(c.first) <= 1, true);
        EXPECT_TRUE(c.second == 0 || c.second == 1);
    }
    const std::vector<Point> inverted = Points(ReadFile(swapped + "-001.txt"), 1, 100);
    ASSERT_EQ(inverted.size(), points.size());
    // Both files list the points in the same order and print them in the same format, so the
    // values match exactly and need no tolerance.
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(inverted[i].x, points[i].y);
        EXPECT_DOUBLE_EQ(inverted[i].y, points[i].x);
        EXPECT_DOUBLE_EQ(inverted[i].z, points[i].z);
    }
}

TEST_F(ForgeBoundaries, RefusedParameters)
{
    const std::string base = Dir("bad");
    // The first row asks for the swap without the rotation; the other two give formats just
    // outside or beyond 0 to 4 on either side.
    const struct
    {
        std::string parameters;
        const char* message;
    } rows[] = {
        {"\"" + base + "\",1,0,1",
         "Cannot invert x and y coordinates if cutplane is not rotated to X,Y plane."},
        {"\"" + base + "\",7", "Unknown cut-plane boundary format 7 (0 to 4)"},
        {"\"" + base + "\",-1", "Unknown cut-plane boundary format -1 (0 to 4)"},
    };
    for (const auto& row : rows)
    {
        ClearMessages();
        EXPECT_FALSE(m_reader.CmdExportCutplaneBoundaries(row.parameters.c_str(), m_context))
            << row.parameters;
        EXPECT_TRUE(Said(row.message)) << Messages();
        // Two names are checked: one ending in a bare dot, which a format without an extension
        // could produce, and the usual XJF name.
        EXPECT_FALSE(Exists(base + "-001.")) << row.parameters;
        EXPECT_FALSE(Exists(base + "-001.xjf")) << row.parameters;
    }
    // No current cut plane: nothing, no message.
    ASSERT_EQ(Run("cutplane delete \"Cutting Plane\""), 256u) << Messages();
    EXPECT_FALSE(m_reader.CmdExportCutplaneBoundaries(("\"" + base + "\",0").c_str(), m_context));
    EXPECT_FALSE(Exists(base + "-001.txt"));
}

// ------------------------------------------------------------------ iso STL

// The STL file read back by numpy-stl holds the fan triangles of the
// object's polygons with their corners, part after part.
void ExpectStlOf(const XJDisplayDerivedObject& object, const std::string& file)
{
    // Coordinates are compared as whole thousandths, so the text form of a float does not matter
    // on either side.
    std::ostringstream expected;
    int triangles = 0;
    for (int k = 0; k < object.GetNumParts(); ++k)
    {
        const XJPart* part = object.GetPart(k);
        const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
        if (!ifs || !part->GetDisplayNodes())
            continue;
        const float* xyz = part->GetDisplayNodes()->GetCoordinates();
        for (int j = 0; j < ifs->GetNumPolygons(); ++j)
        {
            // The polygon holds indices into the part's display nodes, whose coordinates lie three
            // floats to a node; hence 3 * v.
            const int* c = ifs->GetPolygonNodes(j);
            // Fan from the first corner: a polygon of five nodes gives the triangles 0-1-2, 0-2-3
            // and 0-3-4, and one of fewer than three gives none.
            for (int t = 1; t + 1 < ifs->GetPolygonNodeCount(j); ++t, ++triangles)
                for (int v : {c[0], c[t], c[t + 1]})
                    expected << std::lround(1000 * xyz[3 * v]) << " "
                             << std::lround(1000 * xyz[3 * v + 1]) << " "
                             << std::lround(1000 * xyz[3 * v + 2]) << "\n";
        }
    }
    // An object without triangles would match an empty file and prove nothing.
    ASSERT_GT(triangles, 0);
    const std::string read = RunPython(R"(
import sys
from stl import mesh
solids = list(mesh.Mesh.from_multi_file(sys.argv[1]))
print(sum(len(m.vectors) for m in solids))
for m in solids:
    for t in m.vectors:
        for v in t:
            print(" ".join(str(int(round(1000 * c))) for c in v))
)",
                                       file);
    // Count and corners must agree in order too, across all solids of the file.
    EXPECT_EQ(read, std::to_string(triangles) + "\n" + expected.str());
}

// The file as the STL layout gives it for the object, byte for byte: one
// solid "Part%04d" per part with a face set that knows its corner counts
// (numbered by position), each polygon a fan with the polygon's normal.
std::string StlTextOf(const XJDisplayDerivedObject& object)
{
    std::string out;
    char line[256];
    for (int k = 0; k < object.GetNumParts(); ++k)
    {
        const XJPart* part = object.GetPart(k);
        const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
        const XJDisplayNodes* nodes = part ? part->GetDisplayNodes() : nullptr;
        // A part is left out when it has no face set or nodes, or when its face set has no corner
        // counts and is not uniform either.
        if (!ifs || !ifs->GetIFS() || !nodes || nodes->GetNumNodes() <= 0 ||
            (!ifs->GetIFS()->GetPolygonNodeCounts() && !ifs->GetIFS()->IsUniform()))
            continue;
        // The number is the part's position and not a running count, so a skipped second part
        // would leave Part0001 followed by Part0003.
        std::snprintf(line, sizeof line, "Part%04d", k + 1);
        const std::string name = line;
        out += "solid " + name + "\n";
        const float* xyz = nodes->GetCoordinates();
        const XJNormals* normals = nodes->GetPolygonNormals();
        for (int j = 0; j < ifs->GetNumPolygons(); ++j)
        {
            // The zero vector stays in place when the part has no polygon normals or fewer than it
            // has polygons.
            XJVector n(0, 0, 0);
            if (normals && j < normals->GetNumNormals())
                normals->Get(j, &n);
            const int* c = ifs->GetPolygonNodes(j);
            for (int t = 1; t + 1 < ifs->GetPolygonNodeCount(j); ++t)
            {
                // The normal belongs to the polygon and is repeated for each triangle of its fan.
                std::snprintf(line, sizeof line, " facet normal %f %f %f\n  outer loop\n", n.x,
                              n.y, n.z);
                out += line;
                for (int v : {c[0], c[t], c[t + 1]})
                {
                    XJVector p(xyz[3 * v], xyz[3 * v + 1], xyz[3 * v + 2]);
                    // Coordinates are stored in the part's own system, so a part with a matrix is
                    // moved into place before printing.
                    if (part->GetTransformationMatrix())
                        p.TransformPoint(*part->GetTransformationMatrix());
                    std::snprintf(line, sizeof line, "   vertex %f %f %f\n", p.x, p.y, p.z);
                    out += line;
                }
                out += "  endloop\n endfacet\n";
            }
        }
        // Written once for each part that was not skipped, even when its face set has no polygons,
        // so solid and endsolid stay paired.
        out += "endsolid " + name + "\n";
    }
    return out;
}

TEST_F(ForgeExports, IsoSurfaceStlHoldsThePartsTrianglesAndVertices)
{
    const std::string path = Dir("iso");
    EXPECT_FALSE(m_reader.CmdExportIsoSurface(("\"" + path + "\"").c_str(), m_context))
        << "no iso surface";
    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    XJIsoSurfaceManager* manager = m_case->GetIsoSurfaceManager();
    ASSERT_EQ(manager->GetNumIsoSurfaces(), 1);
    const XJDatabaseMetaData* meta = m_case->GetDatabase()->GetMetaData();
    NGObjectClass* surfaces = m_case->GetObjectClassManager()->FindByType(64);
    ASSERT_NE(surfaces, nullptr);
    ASSERT_EQ(surfaces->GetNumPropertiesObjects(), 1);
    NGPropertiesObject* object = surfaces->GetPropertiesObject(0);
    // Property 152 takes the scalar result and 150 the iso value. At 55 the surface crosses BILLET
    // (0 to 114) and DIE (30 to 141), while the shell starts at 560 and gives nothing.
    ASSERT_TRUE(Apply(object, 152,
                      [&](NGPropVal* v)
                      { v->SetResultID(XJResultID(meta->m_apScalarInfo[0]->m_iID, -1), 0); }));
    ASSERT_TRUE(Apply(object, 150, [](NGPropVal* v) { v->SetFloat(55.0f, nullptr); }));
    EXPECT_FLOAT_EQ(manager->GetIsoValue(0), 55.0f);
    // The export works on the selected surface, so creating one is not enough.
    object->SetSelected(true);
    ASSERT_EQ(m_case->GetSelectedIsoSurfaceIndex(), 0);

    ASSERT_TRUE(m_reader.CmdExportIsoSurface(("\"" + path + "\"").c_str(), m_context));
    XJFrame* frame = Frame();
    // The frame keeps its display objects under their own index, found by the surface's ID. It is
    // looked up after the export, and the object found is compared with the file.
    const int display = frame->FindDisplayIsoSurface(manager->GetIsoSurfaceID(0));
    ASSERT_GE(display, 0);
    ExpectStlOf(*frame->GetDisplayIsoSurface(display), path + ".stl");
    const std::string text = ReadFile(path + ".stl");
    EXPECT_EQ(text.rfind("solid Part0001\n facet normal ", 0), 0u) << text.substr(0, 100);
    // ExpectStlOf checks the geometry through an independent reader; this adds the exact text,
    // with names, normals and spacing.
    EXPECT_EQ(text, StlTextOf(*frame->GetDisplayIsoSurface(display)));

    // Two selected: none is the one.
    ASSERT_EQ(Run("isosurface new"), 256u);
    for (int i = 0; i < surfaces->GetNumPropertiesObjects(); ++i)
        surfaces->GetPropertiesObject(i)->SetSelected(true);
    // The command needs a single choice, so two selected surfaces are refused like none, and no
    // file is made.
    EXPECT_FALSE(m_reader.CmdExportIsoSurface(("\"" + Dir("two") + "\"").c_str(), m_context));
    EXPECT_FALSE(Exists(Dir("two.stl")));
}

TEST_F(ForgeExports, IsoVolumeStlHoldsThePartsTrianglesAndVertices)
{
    ASSERT_EQ(Run("result fringes TEMPERATURE"), 256u) << Messages();
    const std::string path = Dir("volume.stl");
    EXPECT_FALSE(m_reader.CmdExportIsoVolume(("\"" + path + "\"").c_str(), m_context));
    ASSERT_EQ(Run("isovolume new"), 256u) << Messages();
    XJIsoVolumeManager* manager = m_case->GetIsoVolumeManager();
    ASSERT_EQ(manager->GetNumIsoVolumes(), 1);
    NGObjectClass* volumes = m_case->GetObjectClassManager()->FindByType(8192);
    ASSERT_NE(volumes, nullptr);
    ASSERT_EQ(volumes->GetNumPropertiesObjects(), 1);
    NGPropertiesObject* object = volumes->GetPropertiesObject(0);
    const XJDatabaseMetaData* meta = m_case->GetDatabase()->GetMetaData();
    // Property 178 takes the result; 176 and 175 take the two limits of the volume, 60 and 20.
    ASSERT_TRUE(Apply(object, 178,
                      [&](NGPropVal* v)
                      { v->SetResultID(XJResultID(meta->m_apScalarInfo[0]->m_iID, -1), 0); }));
    ASSERT_TRUE(Apply(object, 176, [](NGPropVal* v) { v->SetFloat(60.0f, nullptr); }));
    ASSERT_TRUE(Apply(object, 175, [](NGPropVal* v) { v->SetFloat(20.0f, nullptr); }));
    object->SetSelected(true);
    // The path keeps its own extension.
    ASSERT_TRUE(m_reader.CmdExportIsoVolume(path.c_str(), m_context)) << Messages();
    EXPECT_FALSE(Exists(path + ".stl"));
    XJFrame* frame = Frame();
    const int display = frame->FindDisplayIsoVolume(manager->GetIsoVolumeID(0));
    ASSERT_GE(display, 0);
    ExpectStlOf(*frame->GetDisplayIsoVolume(display), path);
    const std::string written = ReadFile(path);
    EXPECT_EQ(written, StlTextOf(*frame->GetDisplayIsoVolume(display)));

    // A write that fails part way (the file size limit of the process is
    // below what the new file needs) reports failure and leaves the file
    // of the export before as it was.
    ASSERT_GT(written.size(), 200u);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit small = limit;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 100;
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write return an error, and the failure can be observed.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later: a fatal assertion at this point would return with the
    // small limit still in force for all later tests.
    const bool exported = m_reader.CmdExportIsoVolume(path.c_str(), m_context);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(exported);
    // The complete earlier text must still be there, so the failed attempt may not have shortened
    // or overwritten it.
    EXPECT_EQ(ReadFile(path), written);
}

// Answers the modal dialogs that open while it lives, one step each, in
// order: a file dialog gets a path (or is cancelled with an empty one), a
// question box the button of the text. What each dialog offered is kept.
class DialogScript
{
  public:
    // One answer. Which fields count depends on the dialog that turns up: a file dialog uses file
    // and filter, a message box only button.
    struct Step
    {
        Step(std::string answer, std::string pressed = "", std::string chosen = "")
            : file(std::move(answer)), button(std::move(pressed)), filter(std::move(chosen))
        {
        }
        std::string file;   // a file dialog's answer; "" cancels
        std::string button; // a message box's button text
        std::string filter; // a file dialog's filter to choose, when given
    };
    // A menu call blocks while its dialog is open, but the dialog runs an event loop in which this
    // timer keeps firing. So the script has to exist before the call and answers from inside it.
    explicit DialogScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }
    // Counts the steps used up. Tests compare it with the number of steps given, which shows that
    // each expected dialog did appear.
    size_t Answered() const { return m_next; }
    std::vector<std::string> offered; // start file of each file dialog, title of each box

  private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog may still be open at the next tick, so the mark on the widget keeps it from
        // using a second step. Once the steps are used up a further dialog gets no answer and
        // stays open.
        if (!modal || modal->property("answered").toBool() || m_next >= m_steps.size())
            return;
        // Marked before anything is clicked, because the answer may itself start an event loop in
        // which the timer fires again.
        modal->setProperty("answered", true);
        const Step& step = m_steps[m_next++];
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        {
            // Read before the answer changes it, so offered keeps what the program proposed.
            const QStringList selected = dialog->selectedFiles();
            offered.push_back(selected.isEmpty() ? "" : selected.first().toStdString());
            if (step.file.empty())
                dialog->reject();
            else
            {
                if (!step.filter.empty())
                    dialog->selectNameFilter(QString::fromStdString(step.filter));
                corvex_test::SelectFileInDialog(dialog, QString::fromStdString(step.file));
                // QFileDialog's own accept is protected, while the one in QDialog is public and
                // virtual; calling through the base class still runs the file dialog's version.
                static_cast<QDialog*>(dialog)->accept(); // its own check of the name runs
            }
        }
        else if (auto* box = qobject_cast<QMessageBox*>(modal))
        {
            offered.push_back(box->windowTitle().toStdString());
            // The text must match exactly. If no button fits, the step is spent and the box stays
            // open.
            for (QAbstractButton* button : box->buttons())
                if (button->text().toStdString() == step.button)
                    button->click();
        }
    }
    std::vector<Step> m_steps;
    size_t m_next = 0;
    // As the last member it is destroyed first, so no tick can reach the steps after they are
    // gone.
    QTimer m_timer;
};

// The script answers the program's own dialogs, not a desktop's: they are
// asked for while it lives.
class OwnDialogs
{
  public:
    // The earlier state is read in the initializer, before the body changes the attribute: with
    // the attribute unset, m_native becomes true and the destructor clears it again.
    OwnDialogs() : m_native(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    }
    ~OwnDialogs() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !m_native); }
    // Not copyable, because each copy would put the attribute back when it died, while another
    // object might still rely on it.
    OwnDialogs(const OwnDialogs&) = delete;
    OwnDialogs& operator=(const OwnDialogs&) = delete;

  private:
    bool m_native;
};

TEST_F(ForgeExports, IsoMenusWriteTheSelectedObjectAndLogTheirSubCommand)
{
    OwnDialogs own;
    const std::string log = Dir("iso menus.pxc");
    ASSERT_EQ(Run("log \"" + log + "\""), 256u) << Messages();
    const XJDatabaseMetaData* meta = m_case->GetDatabase()->GetMetaData();
    const XJResultID scalar(meta->m_apScalarInfo[0]->m_iID, -1);
    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    NGPropertiesObject* surface =
        m_case->GetObjectClassManager()->FindByType(64)->GetPropertiesObject(0);
    ASSERT_TRUE(Apply(surface, 152, [&](NGPropVal* v) { v->SetResultID(scalar, 0); }));
    ASSERT_TRUE(Apply(surface, 150, [](NGPropVal* v) { v->SetFloat(55.0f, nullptr); }));
    ASSERT_EQ(Run("isovolume new"), 256u) << Messages();
    NGPropertiesObject* volume =
        m_case->GetObjectClassManager()->FindByType(8192)->GetPropertiesObject(0);
    ASSERT_TRUE(Apply(volume, 178, [&](NGPropVal* v) { v->SetResultID(scalar, 0); }));
    ASSERT_TRUE(Apply(volume, 176, [](NGPropVal* v) { v->SetFloat(60.0f, nullptr); }));
    ASSERT_TRUE(Apply(volume, 175, [](NGPropVal* v) { v->SetFloat(20.0f, nullptr); }));

    // Selecting one object leaves the other kind's unselected.
    struct Case
    {
        NGPropertiesObject* selected;
        // A member pointer, so the same loop body runs both menu entries on the reader below.
        bool (NGForgeReader::*menu)(const NGFEMReaderContext&);
        const char* offered; // the dialog's start file
        const char* answer;
        // The name on disk. The first row answers without an extension and gets ".stl", the second
        // brings its own and keeps it.
        const char* written;
        const char* message;
        const char* command;
    };
    const Case cases[] = {
        {surface, &NGForgeReader::MenuExportIsoSurface, "/IsoSurface", "menu surface",
         "menu surface.stl", "Iso Surface exported to ", "exportisosurface"},
        {volume, &NGForgeReader::MenuExportIsoVolume, "/IsoVolume", "menu volume.stl",
         "menu volume.stl", "Iso Volume exported to ", "exportisovolume"},
    };
    // Keeps the info messages the exports post for the user.
    struct Kept : NGForgeReader
    {
        void PostInfoMessage(const XJString& text) override { said.push_back(~text); }
        std::vector<std::string> said;
    } reader;
    // Taken once for the comparisons after the loop.
    XJFrame* frame = Frame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        c.selected->SetSelected(true);
        reader.said.clear();
        {
            // The inner block ends this script before the cancelling one starts; with two alive,
            // both timers would compete for the next dialog.
            DialogScript answers({{Dir(c.answer), ""}});
            ASSERT_TRUE((reader.*c.menu)(m_context)) << Messages();
            // Fatal, since the next line reads the first entry of offered.
            ASSERT_EQ(answers.Answered(), 1u);
            const std::string& start = answers.offered[0];
            // Compares only the end of the proposed path, so the folder in front of it does not
            // matter.
            EXPECT_EQ(start.substr(start.size() - std::strlen(c.offered)), c.offered) << start;
        }
        // The table's message already ends in a blank and another is added here, so two blanks
        // precede the path.
        EXPECT_EQ(reader.said,
                  std::vector<std::string>{"\n" + std::string(c.message) + " " + Dir(c.written)});
        // The line names the file written, its extension added.
        EXPECT_NE(ReadFile(log).find("\ntransvalor " + std::string(c.command) + " \"" +
                                     Dir(c.written) + "\"\n"),
                  std::string::npos)
            << ReadFile(log);
        // A cancel writes nothing and is no failure.
        DialogScript cancel({DialogScript::Step("")});
        EXPECT_TRUE((reader.*c.menu)(m_context));
        // Still the one message from before: the cancelled run added none.
        EXPECT_EQ(reader.said.size(), 1u);
    }
    // Done after both menus have run, so it also shows that writing the volume left the surface's
    // file intact.
    ExpectStlOf(*frame->GetDisplayIsoSurface(frame->FindDisplayIsoSurface(
                    m_case->GetIsoSurfaceManager()->GetIsoSurfaceID(0))),
                Dir("menu surface.stl"));
    ExpectStlOf(*frame->GetDisplayIsoVolume(
                    frame->FindDisplayIsoVolume(m_case->GetIsoVolumeManager()->GetIsoVolumeID(0))),
                Dir("menu volume.stl"));
}

TEST_F(ForgeExports, UnvMenuAsksForABaseAndBeforeReplacingFiles)
{
    OwnDialogs own;
    const std::string first = Dir("m_");
    const std::string die = first + "DIE.unv";
    NGFEMReaderActionResult result;
    {
        DialogScript script({{first, ""}});
        // The answer is a base, not a file name: "m_" becomes m_DIE.unv and its fellows. As no
        // such files exist yet, one dialog is enough.
        ASSERT_TRUE(m_reader.MenuExportUNV(m_context, result)) << ~result.m_sErrorText;
        EXPECT_EQ(script.Answered(), 1u);
    }
    ASSERT_TRUE(Exists(die));
    // The export changes neither the database nor the picture, so it asks for no reload and no
    // redraw.
    EXPECT_FALSE(result.m_bReloadDatabase);
    EXPECT_FALSE(result.m_bRedrawViews);
    // Replaces a real export by a marker, so that any rewriting of the file is seen at once.
    std::ofstream(die) << "kept";

    // The files are there: Abort All leaves them, writes nothing.
    {
        // The second step answers a message box, so its file entry goes unused.
        DialogScript script({{first, ""}, {"", "Abort All"}});
        ASSERT_TRUE(m_reader.MenuExportUNV(m_context, result));
        ASSERT_EQ(script.Answered(), 2u);
        EXPECT_EQ(script.offered[1], "Output file already exist");
    }
    EXPECT_EQ(ReadFile(die), "kept");
    // Assign New Basename asks again, starting from the base given; the
    // new base is free.
    const std::string second = Dir("n_");
    {
        DialogScript script({{first, ""}, {"", "Assign New Basename"}, {second, ""}});
        // Three dialogs in a row: the base, the question about existing files, and the base again.
        // As the new base is free, no second question follows.
        ASSERT_TRUE(m_reader.MenuExportUNV(m_context, result));
        ASSERT_EQ(script.Answered(), 3u);
        EXPECT_NE(script.offered[2].find("m_"), std::string::npos) << script.offered[2];
    }
    EXPECT_EQ(ReadFile(die), "kept");
    EXPECT_TRUE(Exists(second + "DIE.unv"));
    // Overwrite replaces them; a cancelled dialog writes nothing.
    {
        DialogScript script({{first, ""}, {"", "Overwrite"}});
        ASSERT_TRUE(m_reader.MenuExportUNV(m_context, result));
        EXPECT_EQ(script.Answered(), 2u);
    }
    // The marker has given way to the start of a proper universal file.
    EXPECT_EQ(ReadFile(die).rfind("    -1\n   151\n", 0), 0u);
    {
        DialogScript script({DialogScript::Step("")});
        ASSERT_TRUE(m_reader.MenuExportUNV(m_context, result));
    }
    EXPECT_FALSE(Exists(Dir("blocks_DIE.unv")));
}

TEST_F(ForgeExports, MenuActionsAskForTheFileAndRunTheirSubCommand)
{
    ASSERT_EQ(Run("selection mode node"), 256u);
    ASSERT_EQ(Run("selection node 2"), 256u);
    {
        // A name without extension gets ".txt"; the dialog starts at list.txt.
        DialogScript answers({{Dir("menu list"), ""}});
        ASSERT_TRUE(m_reader.MenuExportNodeList(m_context));
        ASSERT_EQ(answers.Answered(), 1u);
        EXPECT_NE(answers.offered[0].find("/list.txt"), std::string::npos) << answers.offered[0];
    }
    EXPECT_EQ(ReadFile(Dir("menu list.txt")).rfind("Node-x\tNode-y", 0), 0u);
    {
        DialogScript answers({DialogScript::Step("")});
        EXPECT_TRUE(m_reader.MenuExportNodeList(m_context)) << "a cancel is no failure";
    }

    // The IGES filter of the boundary dialog writes base-001.igs, turned
    // into the X,Y plane: a cut at x 0.5 gives points of one z.
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    XJCutPlaneManager* manager = m_case->GetCutPlaneManager();
    manager->SetPosition(0, XJVector(0.5f, 3.5f, 0.5f));
    manager->SetNormal(0, XJVector(1.0f, 0.0f, 0.0f));
    manager->Touch(0);
    const std::string base = Dir("menucut");
    {
        // The filter picked in the dialog selects the output format; the base itself carries no
        // extension.
        DialogScript answers({{base, "", "IGES Files(*.igs *.iges)"}});
        ASSERT_TRUE(m_reader.MenuExportCutplaneBoundaries(m_context));
        ASSERT_EQ(answers.Answered(), 1u);
    }
    const std::string iges = ReadFile(base + "-001.igs");
    ASSERT_FALSE(iges.empty());
    EXPECT_FALSE(Exists(base + "-001.txt"));
    // Parameter lines "116,x,y,z,..." all with the same z.
    std::set<std::string> zs;
    std::istringstream in(iges);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 72 && line[72] == 'P' && line.rfind("116,", 0) == 0)
        {
            double x = 0, y = 0, z = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "116,%lf,%lf,%lf", &x, &y, &z), 3) << line;
            char rounded[32];
            // Rounded to four decimals, so tiny differences from the rotation do not count as
            // separate planes.
            std::snprintf(rounded, sizeof rounded, "%.4f", z);
            zs.insert(rounded);
        }
    // Unturned, the cut through the cube at x 0.5 would have corners at z 0 and 1 and give two
    // values.
    EXPECT_EQ(zs.size(), 1u) << iges.substr(0, 800);
}

// A forming analysis of two steps whose part carries a temperature per node.
class ForgeAnalysisUnv : public app_test_env::CommandTest
{
};

TEST_F(ForgeAnalysisUnv, MenuAppendsEveryResultOfTheAnalysisAndPutsTheShownOneBack)
{
    corvex_test::TempFolder folder("forge_unv_analysis");
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    // The script imports a helper from the test data folder, so that folder is put on Python's
    // search path. It writes two states of a five-node part, with temperatures 1 to 5 and 10 to
    // 50, so the values reveal which state was exported.
    const std::string script =
        "import sys, os\nsys.path.insert(0, os.path.dirname('" + writer + "'))\n" + R"(
from forge_writer import block, text, positions, connections, reals
out, o = sys.argv[1], "<"
def step(comment, shift, values):
    corners = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 1)]
    return (block(".COMMENT", "Forming of a billet", text(comment, o), o) +
            block(".INFO", "remeshing = 0", text("", o), o) +
            positions([(x + shift, y, z) for x, y, z in corners], o) +
            connections([(1, 2, 3, 4), (2, 3, 4, 5)], o) +
            connections([(1, 2, 3), (2, 3, 5)], o, "2D") +
            block(".VALNOE", "TYPE=RE4,NBVAL=5,DIM=1,NOM=Temperature",
                  reals(values, o, "RE4"), o))
open(out + "/run.don", "wb").write(
    b"! single part\n.FICHIER\nNOMGEN = job ! prefix\nFMAY = billet.may\n.FIN FICHIER\n")
open(out + "/job00000.fg3", "wb").write(step("t=0.5/Increment 0", 0, [1, 2, 3, 4, 5]))
open(out + "/job00010.fg3", "wb").write(step("Increment  1,250", 0.5, [10, 20, 30, 40, 50]))
print("ok")
)";
    // The "ok" is printed last, so it confirms that all three files were written.
    ASSERT_EQ(RunPython(script, folder.Dir()), "ok\n");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + folder.Path("run.don") + "\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run"), 256u) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    // Takes the reader that belongs to this database, since the result names asked for next are
    // its own. The cast gives null if another kind of reader took the file.
    auto* reader = dynamic_cast<NGForgeReader*>(NGGetFEMReader(viewCase->GetDatabase()));
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetResultNames(), std::vector<std::string>{"Temperature [node]"});
    // Noted before the export, which may switch the shown result while it writes; compared again
    // at the end.
    const XJResultID shown = viewCase->GetFrameGenerator()->GetFringeResultID();

    const std::string base = folder.Path("out_");
    NGFEMReaderContext context;
    NGFEMReaderActionResult result;
    {
        DialogScript answers({{base, ""}});
        ASSERT_TRUE(reader->MenuExportUNV(context, result)) << ~result.m_sErrorText << Messages();
        EXPECT_EQ(answers.Answered(), 1u);
    }
    // One file for the part, its temperatures of the state shown appended.
    std::string found;
    // The test does not fix the part's name, so several are tried. If none fits, the folder's
    // contents go into the failure message.
    for (const char* name : {"job", "billet", "Part", "part"})
        if (Exists(base + name + ".unv"))
            found = base + name + ".unv";
    if (found.empty())
    {
        const std::string listing =
            RunPython("import sys, os\nprint(sorted(os.listdir(sys.argv[1])))\n", folder.Dir());
        FAIL() << "no part file in " << listing;
    }
    const std::string text = ReadFile(found);
    const size_t at = text.find("    -1\n    55\nTemperature [node]\n");
    ASSERT_NE(at, std::string::npos) << text;
    std::istringstream in(text.substr(at));
    std::string line;
    // The same ten lines to skip as for the vector dataset: delimiter, number, five names and
    // three header records.
    for (int i = 0; i < 2 + 5 + 3; ++i)
        std::getline(in, line);
    std::vector<double> values;
    while (std::getline(in, line) && line != "    -1")
    {
        // The loop condition has taken the label line; this reads the value line of the same
        // record.
        std::getline(in, line);
        values.push_back(std::atof(line.c_str()));
    }
    ASSERT_EQ(values.size(), 5u);
    // Sorted because only the set of values matters here, not which node carries which.
    std::sort(values.begin(), values.end());
    const bool first = values == std::vector<double>{1, 2, 3, 4, 5};
    const bool last = values == std::vector<double>{10, 20, 30, 40, 50};
    EXPECT_TRUE(first || last) << text.substr(at, 400);
    // The view shows what it showed before.
    const XJResultID after = viewCase->GetFrameGenerator()->GetFringeResultID();
    // A result is identified by both numbers, so both must be back to what they were.
    EXPECT_EQ(after.resultID, shown.resultID);
    EXPECT_EQ(after.secondID, shown.secondID);
}

TEST_F(ForgeExports, UnvMenuChecksReachTheResultText)
{
    NGFEMReaderActionResult result;
    // Closing the project removes the view that the fixture set up, which is the condition under
    // test.
    ASSERT_EQ(Run("project close"), 256u);
    EXPECT_FALSE(m_reader.MenuExportUNV(m_context, result));
    // The reason goes into the result text for the caller to show; no dialog is scripted here, so
    // the check has to come before one would open.
    EXPECT_EQ(std::string(~result.m_sErrorText), "No view is active");
    unsigned char state = 0;
    // The state query runs without a view as well and must still fill in a value; it starts from
    // 0, so the 1 comes from the call.
    m_reader.GetUNVExportState(state, m_context);
    EXPECT_EQ(state, 1);
}
} // namespace test_forge_exports
