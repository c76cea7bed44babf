// The kit front-ends: which files each recognises (small files written
// here, and real files from tests/data), the order in which the registered
// readers are asked, the real files each opens into an engine database, and
// the refusals of formats whose kit library is not here.
#include "NGABAODBReader.h"
#include "NGFLUMeshMultiFileReader.h"
#include "NGLSDYNAReader.h"
#include "NGMARCReaderVdm.h"
#include "NGReaderRegistry.h"
#include "NGVdmFrontEnds.h"

#include "vdm_reader_fixture.h"
#include "../kit/vdm/test_vdm_abawriter.h"
// The kit's post-file writer names a field as Qt names a macro.
#pragma push_macro("slots")
#undef slots
#include "../kit/vdm/test_vdm_marc_fixture.h"
#pragma pop_macro("slots")

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOError.h"
#include "XJOFEMInterface.h"
#include "XJOInfoHandler.h"
#include "XJOVectorArrays.h"

#include "vdm_natlib.h"
#include "vis_shape.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace test_reader_front_ends
{
// Takes the data folder from the test environment and appends the name as plain text, so
// sub-folders can be given with slashes.
std::string DataPath(const std::string& file)
{
    return corvex_test::DataPath("") + file;
}

// A folder of small files that goes away with the test.
struct Folder
{
    std::string path;
    Folder()
    {
        // mkdtemp writes the final name over the six X, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/front_ends_XXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is returned. Binary mode and the string's own length keep zero
        // bytes and line ends as given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

// Turns each value into four bytes in the chosen order, whatever the machine's own: 4 becomes 00
// 00 00 04 in big-endian order and 04 00 00 00 otherwise. The cast to unsigned keeps the shifts
// well defined for -1, which gives four FF bytes.
std::string Words(const std::vector<int32_t>& words, bool bigEndian)
{
    std::string out;
    for (int32_t w : words)
        for (int i = 0; i < 4; i++)
            out.push_back((char)((uint32_t)w >> (bigEndian ? 24 - 8 * i : 8 * i)));
    return out;
}

// The opening bytes of an OUTPUT2 file with 4-byte words: 16 bytes of words, 16 of text and 24 of
// words, filled up with zeros to 76 bytes. The recognition table also uses this header cut to 75
// bytes, which must be refused.
std::string TapeHeader(bool bigEndian)
{
    std::string h = Words({4, 2, 4, 8}, bigEndian) + std::string(16, 'x') +
                    Words({-1, 4, 4, 7, 4, 28}, bigEndian);
    return h + std::string(76 - h.size(), '\0');
}

// The label with 8-byte words between 4-byte record markers: 3 (date
// record), 24 bytes of date, 7 (tape code record), then 56 bytes of text.
std::string WideTapeHeader(bool bigEndian)
{
    // Builds an 8-byte integer from two 4-byte words. The zero word is the upper half, so it comes
    // first in big-endian order and second otherwise. This holds for values that are not negative,
    // which is enough for 3 and 7.
    auto wide = [&](int32_t v)
    { return bigEndian ? Words({0, v}, true) : Words({v, 0}, false); };
    std::string h = Words({8}, bigEndian) + wide(3) + Words({8, 24}, bigEndian) +
                    std::string(24, '\x01') + Words({24, 8}, bigEndian) + wide(7) +
                    Words({8, 56}, bigEndian);
    // The parts above come to 68 bytes, so eight bytes of the 56-byte text are present. The rest
    // of that record is not needed for recognition.
    return h + std::string(76 - h.size(), 'x');
}

// 20 bytes, then the 32 bytes of version, date and time.
std::string FilHeader(const std::string& text)
{
    std::string t = text;
    // Pads a shorter text with blanks or cuts a longer one, so the header is 60 bytes long
    // whatever the caller passes.
    t.resize(32, ' ');
    return std::string(20, '\0') + t + std::string(8, '\0');
}

std::string Lines(int count, const std::string& line)
{
    std::string out;
    for (int i = 0; i < count; i++)
        out += line + "\n";
    return out;
}

// Filler with the mark at offset 52. The size must be at least 52, or replace throws. The tests
// use 79 bytes, which is accepted, and 78, which is not.
std::string Daisy(size_t size)
{
    std::string b(size, '\x01');
    b.replace(52, 4, "PCRA");
    return b;
}

// The bytes of a value as this machine stores them, for files in the machine's own order.
template <class T> std::string Raw(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The same bytes reversed, as a machine of the other byte order would have written them.
template <class T> std::string Swapped(T value)
{
    std::string s = Raw(value);
    return std::string(s.rbegin(), s.rend());
}

// Creates the registered reader for an id and hands it to the caller. The result is null when the
// reader is not a kit front-end, as the own-parser ones are not.
std::unique_ptr<NGVdmFrontEnd> FrontEnd(int id)
{
    return std::unique_ptr<NGVdmFrontEnd>(dynamic_cast<NGVdmFrontEnd*>(NGCreateFrontEnd(id)));
}

// Each call asks a new reader, so no error or open file carries over from one row to the next. A
// missing reader also counts as "not recognised"; in the table below every id has at least one row
// that must be accepted, and that row would show it.
bool Recognises(int id, const std::string& path)
{
    std::unique_ptr<NGVdmFrontEnd> reader = FrontEnd(id);
    XJStringArray names;
    names.Add(path.c_str());
    return reader && reader->IsKnownDatabaseType(names);
}

// Used where each front-end has to give the same answer. The order has no meaning here; the order
// in which readers are asked comes from the registry.
const int kFrontEndIDs[] = {1001, 1002, 1012, 1013, 1003, 1019, 1004,
                            1006, 1011, 1014, 1015, 1017, 1007, 1016};

TEST(ReaderFrontEnds, RecognitionTable)
{
    Folder dir;
    // 400 printable bytes are enough for the ANSYS results test, 327 are not. The two variants
    // each change one byte, a zero at 60 and a byte above 127 at 300, and either one is enough to
    // refuse the file.
    const std::string ansysText(400, 'A');
    std::string ansysZero = ansysText, ansysHigh = ansysText;
    ansysZero[60] = '\0';
    ansysHigh[300] = (char)200;
    std::string tapeText(76, 'x');
    // The text is 28 characters long and ends with a blank, so it fills bytes 48 to 75 exactly.
    // Replacing that last blank by a letter gives the refused variant.
    tapeText.replace(48, 28, "NASTRAN FORT TAPE ID CODE - ");
    std::string tapeNoBlank = tapeText;
    tapeNoBlank[75] = 'X';
    // The first four words in one order, the other six in the other.
    std::string mixed = TapeHeader(true);
    mixed.replace(32, 24, Words({-1, 4, 4, 7, 4, 28}, false));
    // A date key of 4 in place of 3.
    std::string wideKey = WideTapeHeader(false);
    // Byte 4 is the first after the 4-byte record marker and, in little-endian order, the lowest
    // byte of the 8-byte key.
    wideKey[4] = 4;
    // The zeros are added as a counted string, because a literal would end at the first of them.
    // The total is 12 bytes; the refused "blank.odb" is just as long but has a blank where the
    // first zero belongs.
    const std::string odb = std::string("HKSRD0") + std::string(5, '\0') + "x";

    const struct
    {
        int id;
        // The name is part of the test for some formats. "MODEL.CGNS" is accepted with any content
        // and "RUN.T16" even when empty, while "run.t161" and "run.t1" are refused, so the whole
        // extension has to match, in either case.
        const char* name;
        std::string bytes;
        bool mine;
    } rows[] = {
        {1001, "be.op2", TapeHeader(true), true},
        {1001, "le.op2", TapeHeader(false), true},
        {1001, "mixed.op2", mixed, false},
        {1001, "short.op2", TapeHeader(true).substr(0, 75), false},
        {1001, "text.op2", tapeText, true},
        {1001, "noblank.op2", tapeNoBlank, false},
        {1001, "wide-le.op2", WideTapeHeader(false), true},
        {1001, "wide-be.op2", WideTapeHeader(true), true},
        {1001, "wide-key.op2", wideKey, false},
        {1002, "a.fil", FilHeader("  6.14-1 12-Mar-97 10:22:33"), true},
        {1002, "hours.fil", FilHeader("6.14-1,12-Mar-97,24:22:33"), true},
        {1002, "day.fil", FilHeader("6.14-1 32-Mar-97 10:22:33"), false},
        {1002, "month.fil", FilHeader("6.14-1 12-Marc-97 10:22:33"), false},
        {1002, "minutes.fil", FilHeader("6.14-1 12-Mar-97 10:60:33"), false},
        {1002, "version.fil", FilHeader("6.x-1 12-Mar-97 10:22:33"), false},
        // The ASCII form: the same text in "A" words of the first record.
        {1002, "ascii.fil", "*I 19I 41921A6.23-1  A06-Nov-2A024     A17:00:24I 12\n", true},
        {1002, "key.fil", "*I 19I 41922A6.23-1  A06-Nov-2A024     A17:00:24I 12\n", false},
        {1002, "date.fil", "*I 19I 41921A6.23-1  A36-Nov-2A024     A17:00:24I 12\n", false},
        {1002, "cut.fil", "*I 19I 41921A6.23-1  A06-Nov-2\n", false},
        {1013, "MODEL.CGNS", "not read at all", true},
        {1013, "model.adf", Lines(2, "x") + "  ADF Database Version A02011\n", true},
        {1013, "late.adf", Lines(40, "x") + "ADF Database Version A02011\n", false},
        {1013, "lower.adf", "adf database version A02011\n", false},
        {1003, "text.rst", ansysText, true},
        {1003, "zero.rst", ansysZero, false},
        {1003, "high.rst", ansysHigh, false},
        {1003, "post.rst", "xx=   b   e   g   =" + ansysText, false},
        {1003, "short.rst", ansysText.substr(0, 327), false},
        {1019, "a.neu", "\n  \t\n   -1\n     100\n", true},
        {1019, "zero.neu", "\n\n   -1\n     0\n", false},
        {1019, "real.neu", "\n\n   -1\n     1.5\n", false},
        {1019, "dash.neu", "  -1\n   100\n", false},
        {1004, "a.unv", "    -1\n  2411\n", true},
        {1004, "lead.unv", "-1\n  2411\n", false},
        {1004, "word.unv", "    -1\n  abc\n", false},
        {1006, "line150.dat", Lines(149, "$ comment") + "begin bulk\n", true},
        {1006, "line201.dat", Lines(200, "$ comment") + "BEGIN BULK\n", false},
        {1006, "param.dat", "param,post,-1\n", true},
        {1011, "a.cas", "(1 \"header\")\n(0 \"fluent case\")\n", true},
        {1011, "upper.cas", "(0 \"Fluent\")\n", false},
        {1014, "a.inp", "**\n**\n* HEADING\n", true},
        {1014, "node.inp", "*Node\n1, 0, 0, 0\n", true},
        {1014, "xjf.inp", "*XJF-TEXT\n*NODE\n", false},
        {1015, "a.cdb", "/COM,ANSYS RELEASE 19.5\n", true},
        {1015, "blank.cdb", " /COM,ANSYS RELEASE 19.5\n", false},
        // Archives without the release line begin with the preprocessor,
        // an element type or the node block.
        {1015, "prep7.cdb", "!! written by a mesher\n/PREP7\n", true},
        {1015, "et.cdb", "/NOPR\net,       1, 45\n", true},
        {1015, "nblock.cdb", "NBLOCK,6,SOLID,  4,  4\n", true},
        {1015, "words.cdb", "PREP7 ET NBLOCK\n", false},
        // A deck of bulk data only: its first entry, after comments.
        {1006, "grid.bdf", "$ Created by a mesher\n$\nGRID    1       0       1.0     0.0     3.0\n", true},
        {1006, "large.bdf", "GRID*   1                               1.E+0           -0.E+0\n", true},
        {1006, "free.bdf", "cquad4,1,1,1,2,3,4\n", true},
        {1006, "gridx.bdf", "GRIDX   1\n", false},
        {1006, "second.bdf", "TITLE = x\nGRID    1\n", false},
        {1017, "a.dsy", Daisy(79), true},
        {1017, "short.dsy", Daisy(78), false},
        {1012, "a.odb", odb, true},
        {1012, "blank.odb", std::string("HKSRD0 ") + std::string(5, '\0'), false},
        {1007, "int", std::string(60, '\0') + Raw<int32_t>(4), true},
        {1007, "text", Lines(10, "no header words in here"), false},
        {1016, "RUN.T16", "", true},
        {1016, "run.t19", "", true},
        {1016, "run.t161", "", false},
        {1016, "run.t1", "", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Recognises(row.id, dir.Write(row.name, row.bytes)), row.mine)
            << row.id << " " << row.name;
}

TEST(ReaderFrontEnds, RealFilesAreRecognised)
{
    // The rows that expect false give a file of one format to the reader of another, such as an
    // Abaqus deck to the bulk data reader. A test that had become too generous would show here
    // before it took files away from a reader that is asked later.
    const struct
    {
        int id;
        const char* file;
        bool mine;
    } rows[] = {
        {1003, "ansys/beam_static_bc.rst", true},
        {1015, "ansys/ErnoRadiation.cdb", true},
        {1006, "nastran/unit_pload4_chexa/chexa.bdf", true},
        {1006, "nastran/generated/meshio-lbracket.bdf", true},
        {1004, "unv/groups_test.uff", true},
        {1014, "abaqus/hex_C3D8.inp", true},
        {1007, "lsdyna/tube_d3plot", true},
        // The solver's ASCII results files, each archive form, the 64-bit
        // OUTPUT2 file and the decks of bulk data only.
        {1002, "abaqus/hex_C3D8.fil", true},
        {1002, "abaqus/quad_CPE4.fil", true},
        {1002, "abaqus/hex_C3D8.inp", false},
        {1015, "ansys/hypermesh.cdb", true},
        {1015, "ansys/mixed_missing_midside.cdb", true},
        {1015, "ansys/sector.cdb", true},
        {1001, "nastran/d173_64bit/d173.op2", true},
        {1006, "nastran/generated/gmsh-cylinder.bdf", true},
        {1006, "nastran/generated/gmsh-lbracket.bdf", true},
        {1006, "abaqus/gmsh-cylinder.inp", false},
        {1006, "ansys/sector.cdb", false},
        {1003, "ansys/ErnoRadiation.cdb", false},
        {1006, "ansys/ErnoRadiation.cdb", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Recognises(row.id, DataPath(row.file)), row.mine) << row.id << " " << row.file;
}

TEST(ReaderFrontEnds, EmptyMissingAndFolderAreNotMine)
{
    Folder dir;
    // The name matters: two of the front-ends accept a file by its extension alone, so an empty
    // file ending in .cgns or .t16 would be recognised.
    const std::string empty = dir.Write("empty.dat", "");
    for (int id : kFrontEndIDs)
    {
        EXPECT_FALSE(Recognises(id, empty)) << id;
        EXPECT_FALSE(Recognises(id, dir.path)) << id;
    }
    // Tests that open the file say why they could not; the text-file tests
    // answer quietly.
    const struct
    {
        // The readers here are the ones whose answer to a missing file is fixed by the table. Code
        // 0 means that the reader said no without recording an error, as 1011 and 1014 do.
        int id;
        int code;
    } rows[] = {{1001, 1104}, {1003, 1104}, {1019, 1104}, {1004, 1104}, {1006, 1104},
                {1015, 1104}, {1017, 1104}, {1012, 1104}, {1011, 0},    {1014, 0}};
    for (const auto& row : rows)
    {
        // The reader is kept in a variable, unlike in Recognises, because its error code is read
        // after the refusal.
        std::unique_ptr<NGVdmFrontEnd> reader = FrontEnd(row.id);
        XJStringArray names;
        names.Add((dir.path + "/missing.file").c_str());
        EXPECT_FALSE(reader->IsKnownDatabaseType(names)) << row.id;
        EXPECT_EQ(reader->GetErrorCode(), row.code) << row.id;
    }
    // The FEMAP test keeps the text file's own error as the cause.
    std::unique_ptr<NGVdmFrontEnd> femap = FrontEnd(1019);
    XJStringArray names;
    names.Add((dir.path + "/missing.neu").c_str());
    femap->IsKnownDatabaseType(names);
    // Errors form a chain: the front-end's own record comes first and GetEarlier leads to the one
    // that caused it. The file's name is expected in the cause.
    ASSERT_NE(femap->GetErrorRecord(), nullptr);
    ASSERT_NE(femap->GetErrorRecord()->GetEarlier(), nullptr);
    EXPECT_NE(std::string(~femap->GetErrorRecord()->GetEarlier()->GetText()).find("missing.neu"),
              std::string::npos);
    // An 11-byte database is too short to say.
    std::unique_ptr<NGVdmFrontEnd> odb = FrontEnd(1012);
    XJStringArray shortOdb;
    shortOdb.Add(dir.Write("short.odb", std::string("HKSRD0") + std::string(5, '\0')).c_str());
    EXPECT_FALSE(odb->IsKnownDatabaseType(shortOdb));
    EXPECT_EQ(odb->GetErrorCode(), 1105);
}

TEST(ReaderFrontEnds, ListsOfFiles)
{
    // The Abaqus results reader wants every file in the list to be its own, so the text file in
    // second place makes it refuse. The bulk data reader accepts a list with the same text file
    // behind its deck.
    Folder dir;
    const std::string fil = dir.Write("a.fil", FilHeader("6.14-1 12-Mar-97 10:22:33"));
    const std::string other = dir.Write("b.txt", "text");
    XJStringArray both;
    both.Add(fil.c_str());
    both.Add(other.c_str());
    EXPECT_FALSE(FrontEnd(1002)->IsKnownDatabaseType(both));
    // The others look at the first name only.
    XJStringArray bulk;
    bulk.Add(dir.Write("a.bdf", "BEGIN BULK\n").c_str());
    bulk.Add(other.c_str());
    EXPECT_TRUE(FrontEnd(1006)->IsKnownDatabaseType(bulk));
}

TEST(ReaderFrontEnds, ReaderInfoAndKind)
{
    // The strings are compared literally, with their commas, blanks and semicolons, because they
    // are what the reader hands to the application.
    const struct
    {
        int id;
        const char* name;
        const char* shortName;
        const char* filter;
    } rows[] = {{1001, "NASTRAN", "NAS", "*.op2"},
                {1017, "DAISY", "PA,", "*.dsy"},
                {1007, "LS-DYNA", "dyn", "d3plot; *.ptf"},
                {1012, "ABAQUS ODB", "odb", "*.odb"},
                {1016, "MSC/Marc Post File", "marc", "*.t16;*.t19"},
                {1011, "FLUENT Mesh File", "MSH", "*.cas;*.dat"}};
    for (const auto& row : rows)
    {
        XJFEMReaderInfo info;
        std::unique_ptr<NGVdmFrontEnd> reader = FrontEnd(row.id);
        ASSERT_TRUE(reader->GetReaderInfo(&info));
        EXPECT_STREQ(~info.m_sName, row.name);
        EXPECT_STREQ(~info.m_sShortName, row.shortName);
        EXPECT_STREQ(~info.m_sFileFilter, row.filter);
        EXPECT_TRUE(info.m_bAnswersQueries);
        EXPECT_TRUE(info.m_bElementNodeResults);
        // These values set the kit front-ends apart from the Radioss reader, which reports 1 for
        // the first number and does not answer queries.
        EXPECT_EQ(info.m_iNumber1, 0);
        EXPECT_EQ(info.m_iNumber2, 9);
    }
}

// Every front-end in its registered order, in a data manager of its own.
struct Manager
{
    XJDataManager manager{nullptr};
    // Takes the readers in the registry's order and skips entries for which no front-end is
    // created. The order has to be kept, since the directory returns the first reader that
    // recognises a file.
    Manager()
    {
        int n = 0;
        const NGReaderEntry* entries = NGGetReaderEntries(&n);
        for (int i = 0; i < n; i++)
            if (XJFEMReader* reader = NGCreateFrontEnd(entries[i].id))
                manager.GetInterfaceDirectory()->AddInterface(
                    new XJDataFEMInterface(reader, entries[i].id, nullptr));
    }
    ~Manager() { manager.RemoveAllDatabases(); }
    // Returns the id of the first registered reader that accepts the file, which is the id
    // OpenDatabase needs.
    int Find(const std::string& path)
    {
        XJStringArray names;
        names.Add(path.c_str());
        return manager.GetInterfaceDirectory()->FindInterfaceType(names);
    }
};

TEST(ReaderFrontEnds, FirstMatchWinsInRegistrationOrder)
{
    Manager m;
    Folder dir;
    // One long printable line: an ANSYS results file by its bytes, and a
    // bulk deck by its keyword; the ANSYS reader is asked first.
    EXPECT_EQ(m.Find(dir.Write("long.dat", "BEGIN BULK" + std::string(400, ' ') + "\n")), 1003);
    // The same keyword in a file of 18 bytes: too short to pass as an ANSYS results file, so the
    // question reaches the bulk data reader.
    EXPECT_EQ(m.Find(dir.Write("short.dat", "BEGIN BULK\nGRID,1\n")), 1006);
    // The CGNS name wins over a Fluent case's content.
    EXPECT_EQ(m.Find(dir.Write("case.cgns", "(0 \"fluent\")\n")), 1013);
    // The same content as the file above under another extension, which shows that only the name
    // gave that one to the CGNS reader.
    EXPECT_EQ(m.Find(dir.Write("case.cas", "(0 \"fluent\")\n")), 1011);
    EXPECT_EQ(m.Find(DataPath("ansys/beam_static_bc.rst")), 1003);
    EXPECT_EQ(m.Find(DataPath("nastran/unit_pload4_chexa/chexa.bdf")), 1006);
    EXPECT_EQ(m.Find(DataPath("lsdyna/tube_d3plot")), 1007);
}

// Takes a file through the whole path: recognition, opening, loading one state and fetching the
// first model's geometry. The database goes to the caller through out before the later steps can
// fail. Null means that one of the steps gave nothing. The geometry belongs to the manager's
// database, so m must live as long as the pointer is used.
const XJDataFEMGeometry* OpenGeometry(Manager& m, const std::string& path, XJDatabase** out,
                                      int kind)
{
    XJStringArray names;
    names.Add(path.c_str());
    // Not fatal, because a function with a return value cannot use ASSERT. A wrong reader is
    // reported here and the opening goes on with whichever id was found.
    EXPECT_EQ(m.Find(path), kind);
    XJDatabase* db = m.manager.OpenDatabase(m.Find(path), names, nullptr);
    *out = db;
    if (!db)
        return nullptr;
    const XJDatabaseMetaData* meta = db->GetMetaData();
    int state = -1;
    // Group entries only gather other states, so the loop takes the first entry that is not one.
    // If there is none, state stays at -1 and the function gives up before loading.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems() && state < 0; i++)
        if (!meta->m_apStateInfo[i]->m_bGroup)
            state = meta->m_apStateInfo[i]->m_iID;
    if (state < 0)
        return nullptr;
    XJDataStateLoadSpec request;
    if (!db->AddState(state, request, false, nullptr))
        return nullptr;
    const XJDataFEMModel* model = db->GetStateByID(state)->GetFEMModel(0);
    return model ? model->GetGeometry() : nullptr;
}

// Goes from the database to its interface and from there to the reader. Both casts yield null on
// another type, so callers check the result before they use it.
NGVdmReader* ReaderOf(XJDatabase* db)
{
    XJDataFEMInterface* fem = dynamic_cast<XJDataFEMInterface*>(db->GetInterface());
    return fem ? dynamic_cast<NGVdmReader*>(fem->GetReader()) : nullptr;
}

// Looks a node up by the number the file gives it. The layer's index starts at 1 and the
// coordinate array at 0, hence the index - 1; an index below 1 means that the node is not known. A
// fatal failure here ends only this helper, not the test that called it.
void ExpectNode(NGVdmReader* reader, int id, float x, float y, float z)
{
    NGVdmAccessLayer& layer = reader->GetAccessLayer();
    const int index = layer.GetNodeIndex(id);
    ASSERT_GE(index, 1) << id;
    XJVectorArray xyz;
    ASSERT_TRUE(layer.ReadArrayDataset("X.N", xyz));
    EXPECT_NEAR(xyz[index - 1].x, x, 1e-6) << id;
    EXPECT_NEAR(xyz[index - 1].y, y, 1e-6) << id;
    EXPECT_NEAR(xyz[index - 1].z, z, 1e-6) << id;
}

// Counts and coordinates from the expected.json beside each file.
TEST(ReaderFrontEnds, RealFilesOpenThroughTheirFrontEnds)
{
    // One manager serves all the files, and each stays open while the next is loaded. This also
    // shows that databases of different readers can exist side by side.
    Manager m;
    XJDatabase* db = nullptr;
    const XJDataFEMGeometry* g = OpenGeometry(m, DataPath("ansys/beam_static_bc.rst"), &db, 1003);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 321);
    EXPECT_EQ(g->GetNumElements(), 40);
    // The cast gives null both for a missing reader and for one of another type, so the ExpectNode
    // calls that follow have a reader to work with. The later sections use the same check in the
    // same way.
    ASSERT_NE(dynamic_cast<NGANSYSReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 161, 1.0f, 0.5f, 4.0f);
    ExpectNode(ReaderOf(db), 321, 0.75f, 0.5f, 4.5f);
    // The element property is the material number; all 40 beams share one.
    XJFRList<XJFRElementPropertyInfo> properties;
    ASSERT_TRUE(ReaderOf(db)->GetElementPropertyInfo(properties));
    ASSERT_EQ(properties.GetNumItems(), 1);
    ASSERT_EQ(properties[0]->m_apNames.GetNumItems(), 1);
    XJString material;
    // The expected name is built from the id that was read, so the test fixes the form of the text
    // and not the material number.
    material.SetFormat("Material ID %d", properties[0]->m_apNames[0]->m_iID);
    EXPECT_STREQ(~properties[0]->m_apNames[0]->m_sName, ~material);

    // An archive written by the solver: counts and nodes as the
    // independent reader gave them.
    g = OpenGeometry(m, DataPath("ansys/ErnoRadiation.cdb"), &db, 1015);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumElements(), 36);
    // All 65 nodes, as the independent reader counts them (a node two parts
    // use is in both): the surface elements' extra node (65) has no place in
    // their shape, yet it stays in the model where the file puts it.
    int nodeIndex = -1, partIndex = -1;
    int distinct = 0;
    // Asks for the ids 1 to 100 one by one. Each id counts once even when two parts hold the node,
    // which a sum over the parts would count twice.
    for (int id = 1; id <= 100; ++id)
        distinct += g->FindNodeByID(id, &nodeIndex, &partIndex) ? 1 : 0;
    EXPECT_EQ(distinct, 65);
    EXPECT_TRUE(g->FindNodeByID(33, &nodeIndex, &partIndex));
    ASSERT_TRUE(g->FindNodeByID(65, &nodeIndex, &partIndex));
    // FindNodeByID gives an index within one part, so the coordinates must be taken from that
    // part's own node list.
    const XJVector extra = g->GetPart(partIndex)->GetNodes()->GetCoordinates()[nodeIndex];
    EXPECT_NEAR(extra.x, 0.0857365f, 1e-6);
    EXPECT_NEAR(extra.y, 0.0f, 1e-6);
    EXPECT_NEAR(extra.z, 0.0f, 1e-6);
    ASSERT_NE(dynamic_cast<NGANSInputFileReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 1, 0.066f, 0.066f, -0.066f);
    // The same extra node asked for through the kit layer, so both the display geometry and the
    // data behind it are known to hold it.
    ExpectNode(ReaderOf(db), 65, 0.0857365f, 0.0f, 0.0f);

    // A file the CGNS library of its day wrote: 3,213 points, 2,560
    // hexahedra and the 1,216 quadrilaterals of its boundary sections.
    g = OpenGeometry(m, DataPath("cgns/cgnslib_vers-3000.cgns"), &db, 1013);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumElements(), 2560 + 1216);
    ASSERT_NE(dynamic_cast<NGCGNSReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 1, 0.0f, 0.0f, 0.0f);
    ExpectNode(ReaderOf(db), 1607, 10.0f, 8.0f, 4.0f);

    // A family the solver wrote, through the kit's reader (legacy switch
    // off): counts as the independent reader gave them.
    g = OpenGeometry(m, DataPath("lsdyna/tube_d3plot"), &db, 1007);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumElements(), 72);
    ASSERT_NE(dynamic_cast<NGLSDYNAReader*>(ReaderOf(db)), nullptr);

    // The solver's own deck of one brick.
    g = OpenGeometry(m, DataPath("abaqus/hex_C3D8.inp"), &db, 1014);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 8);
    EXPECT_EQ(g->GetNumElements(), 1);
    ASSERT_NE(dynamic_cast<NGABAInputFileReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 5, 0.0f, 0.0f, 30.0f);
    ExpectNode(ReaderOf(db), 8, 10.0f, 20.0f, 30.0f);

    g = OpenGeometry(m, DataPath("nastran/unit_pload4_chexa/chexa.bdf"), &db, 1006);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 8);
    EXPECT_EQ(g->GetNumElements(), 1);
    // The node numbers in this deck begin at 21, so the lookup cannot succeed by treating the
    // number as an index.
    ExpectNode(ReaderOf(db), 21, 0.0f, 0.0f, 0.0f);
    ExpectNode(ReaderOf(db), 25, 0.0f, 0.0f, 2.0f);
    ExpectNode(ReaderOf(db), 28, 0.0f, 1.0f, 2.0f);

    g = OpenGeometry(m, DataPath("nastran/generated/meshio-lbracket.bdf"), &db, 1006);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 90);
    EXPECT_EQ(g->GetNumElements(), 36);

    // The solver's OUTPUT2 file of the same brick as its deck.
    g = OpenGeometry(m, DataPath("nastran/unit_pload4_chexa/chexa.op2"), &db, 1001);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 8);
    EXPECT_EQ(g->GetNumElements(), 1);
    ASSERT_NE(dynamic_cast<NGNastranReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 21, 0.0f, 0.0f, 0.0f);
    // Nodes 21 and 28 must be where the deck above has them, so the binary file and the text file
    // are checked against each other.
    ExpectNode(ReaderOf(db), 28, 0.0f, 1.0f, 2.0f);

    // A universal file of another tool: five nodes in dataset 15.
    g = OpenGeometry(m, DataPath("unv/mesh_test_uff2412_mixed.uff"), &db, 1004);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 5);
    ASSERT_NE(dynamic_cast<NGIDEASUNVReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 3, 1.0f, 0.0f, 0.0f);
    ExpectNode(ReaderOf(db), 11, 1.0f, 1.0f, 1.0f);
}

// A binary results file opens through its front-end (the shared real files
// are of the ASCII form, which the recognition test is not for).
TEST(ReaderFrontEnds, BinaryAbaqusResultsFileOpens)
{
    Manager m;
    Folder dir;
    // The file is generated by the kit tests' writer: a cube with eight nodes and one element,
    // whose opposite corners are nodes 1 and 8.
    const std::string path = dir.Write("cube.fil", abawriter::hexModel().binary());
    XJDatabase* db = nullptr;
    const XJDataFEMGeometry* g = OpenGeometry(m, path, &db, 1002);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 8);
    EXPECT_EQ(g->GetNumElements(), 1);
    ASSERT_NE(dynamic_cast<NGABAFILReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 1, 0.0f, 0.0f, 0.0f);
    ExpectNode(ReaderOf(db), 8, 1.0f, 1.0f, 1.0f);
}

// A post file opens through the kit's reader behind the front-end: the six
// nodes of the kit tests' small job.
TEST(ReaderFrontEnds, MarcPostFileOpensThroughTheKit)
{
    Folder dir;
    marcfixture::Writer w(3, false);
    marcfixture::writeModel(w, marcfixture::Model{});
    const std::string path = dir.Write("small.t16", w.out);
    // The reader is opened directly, without a data manager, so the checks go straight to the
    // access layer. Init is asserted first because GetAccessLayer is used only once a file is
    // open.
    std::unique_ptr<NGVdmFrontEnd> reader = FrontEnd(1016);
    ASSERT_NE(reader, nullptr);
    XJStringArray names;
    names.Add(path.c_str());
    ASSERT_TRUE(reader->Init(names, nullptr)) << reader->GetErrorCode();
    EXPECT_TRUE(reader->HasKitLibrary());
    NGVdmAccessLayer& layer = reader->GetAccessLayer();
    XJVectorArray xyz;
    ASSERT_TRUE(layer.ReadArrayDataset("X.N", xyz));
    EXPECT_EQ(xyz.GetNumItems(), 6);
    // The lookup goes by node number, so it checks that the numbers arrived and not only the six
    // coordinates.
    EXPECT_GE(layer.GetNodeIndex(6), 1);
}

// One hexahedron as a Fluent text case: its six faces with the cell on
// their c0 side, as a solver writes a boundary.
std::string OneHexFluentCase()
{
    // A box of 2 by 1 by 3: the four corners at z = 0 first, then the same four at z = 3. The
    // sizes differ along the axes, so swapped coordinates would be noticed.
    const double xyz[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                              {0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}};
    std::string s = "(0 \"fluent one cell\")\n(2 3)\n(10 (0 1 8 0 3))\n(12 (0 1 1 0))\n"
                    "(13 (0 1 6 0))\n(12 (2 1 1 1 4))\n(13 (3 1 6 3 4)(\n";
    for (int f = 0; f < 6; f++)
    {
        int pos[4], np = 0;
        // The kit's own table gives the corners of each face, so the faces match the corner order
        // that the kit uses for a hexahedron.
        vis_ElemFaceCorners(SYS_SHAPE_HEXAHEDRON, 2, 0, 0, f, &np, pos);
        // The corners are written backwards because the order decides to which side a face points,
        // and here the cell has to be on the c0 side. Positions start at 0 and the file's node
        // numbers at 1, hence the + 1.
        for (int q = np - 1; q >= 0; q--)
            s += std::to_string(pos[q] + 1) + " ";
        // The face lies between cell 1 and cell 0, and 0 means that there is none: all six faces
        // are on the boundary.
        s += "1 0\n";
    }
    s += "))\n(10 (1 1 8 1 3)(\n";
    for (const auto& p : xyz)
        s += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
    return s + "))\n(45 (2 fluid brick)())\n(45 (3 wall skin)())\n";
}

// A case file opens as a database through the Fluent front-end and the
// kit's reader.
TEST(ReaderFrontEnds, FluentCaseOpensThroughTheKit)
{
    Manager m;
    Folder dir;
    const std::string path = dir.Write("brick.cas", OneHexFluentCase());
    XJDatabase* db = nullptr;
    const XJDataFEMGeometry* g = OpenGeometry(m, path, &db, 1011);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumNodes(), 8);
    // Only the cell counts as an element; the six wall faces of the file do not add to the number.
    EXPECT_EQ(g->GetNumElements(), 1);
    ASSERT_NE(dynamic_cast<NGFLUMeshFileReader*>(ReaderOf(db)), nullptr);
    ExpectNode(ReaderOf(db), 1, 0.0f, 0.0f, 0.0f);
    // Node 7 is the seventh row of the corner table, 2, 1, 3, and differs from node 1 on every
    // axis.
    ExpectNode(ReaderOf(db), 7, 2.0f, 1.0f, 3.0f);
}

// A format without a kit library refuses as a file it cannot open, saying
// that no library is built in; the headers alone of formats the kit reads
// are recognised, then fail as files it cannot read.
TEST(ReaderFrontEnds, FormatsWithoutKitLibraryRefuse)
{
    Folder dir;
    // Every file here passes recognition and then fails to open, because it holds little more than
    // what recognition looks at. The kit column tells whether the reader has a library to try
    // with, which must be known after a failed Init too.
    const struct
    {
        int id;
        std::string path;
        int code;
        bool kit;
    } rows[] = {{1001, dir.Write("a.op2", TapeHeader(true)), 1104, true},
                {1012, dir.Write("a.odb", std::string("HKSRD0") + std::string(6, '\0')), 1104,
                 false},
                {1019, dir.Write("a.neu", "   -1\n   100\n"), 1104, true},
                {1004, dir.Write("a.unv", "    -1\n  2411\n"), 1104, true},
                {1011, dir.Write("a.cas", "(0 \"fluent\")\n"), 1104, true},
};
    for (const auto& row : rows)
    {
        std::unique_ptr<NGVdmFrontEnd> reader = FrontEnd(row.id);
        XJStringArray names;
        names.Add(row.path.c_str());
        ASSERT_TRUE(reader->IsKnownDatabaseType(names)) << row.id;
        EXPECT_FALSE(reader->Init(names, nullptr)) << row.id;
        EXPECT_EQ(reader->GetErrorCode(), row.code) << row.id;
        EXPECT_EQ(reader->HasKitLibrary(), row.kit) << row.id;
        // Only the row of the output database has no library, so the message can name that format.
        // The other readers fail with the same code, and the text is what lets a user tell the two
        // cases apart.
        if (!row.kit)
        {
            EXPECT_NE(std::string(~reader->GetErrorRecord()->GetDescription(false, 8))
                          .find("No library for ABAQUS output databases is built in"),
                      std::string::npos);
        }
    }
}

TEST(ReaderFrontEnds, DaisyIsRecognisedButTheKitCannotOpenIt)
{
    Folder dir;
    XJStringArray names;
    names.Add(dir.Write("a.dsy", Daisy(79)).c_str());
    // The reader recognises the header, but the opening is refused one level down. The error is
    // therefore checked twice: the front-end's own record and, behind it, the cause from the
    // access layer with the same code.
    std::unique_ptr<NGVdmFrontEnd> reader = FrontEnd(1017);
    ASSERT_TRUE(reader->IsKnownDatabaseType(names));
    EXPECT_FALSE(reader->Init(names, nullptr));
    // The access layer's refusal, with the kit's message, is the cause.
    EXPECT_EQ(reader->GetErrorCode(), 1104);
    ASSERT_NE(reader->GetErrorRecord(), nullptr);
    const XJError* cause = reader->GetErrorRecord()->GetEarlier();
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->GetCode(), 1104);
    // The description covers the chain of errors, so the kit's words can be found from the
    // outermost record.
    EXPECT_NE(std::string(~reader->GetErrorRecord()->GetDescription(false, 4)).find("not compiled"),
              std::string::npos);
    EXPECT_TRUE(reader->IgnoreStepNumber());
}

TEST(ReaderFrontEnds, StateDatabaseHeaderWords)
{
    Folder dir;
    // The function looks at word 15 of the header, at byte 60 for 4-byte words and at byte 120 for
    // 8-byte words, in both byte orders. The codes are 0 and 1 for a 4-byte integer and float, 2
    // and 3 for their 8-byte forms, and 4 for no match. The values 2 to 5 pass here and 6 does
    // not. "short" ends one byte before the word at 60 is complete.
    const struct
    {
        const char* name;
        std::string bytes;
        int code;
        // Stays 0 when nothing matched, so the word size has a meaning only together with a code
        // below 4.
        int wordSize;
        bool swapped;
    } rows[] = {
        {"int", std::string(60, '\0') + Raw<int32_t>(4), 0, 4, false},
        {"float", std::string(60, '\0') + Raw<float>(3.0f), 1, 4, false},
        {"int_swapped", std::string(60, '\0') + Swapped<int32_t>(5), 0, 4, true},
        {"float_swapped", std::string(60, '\0') + Swapped<float>(2.0f), 1, 4, true},
        {"long", std::string(120, '\0') + Raw<int64_t>(2), 2, 8, false},
        {"double", std::string(120, '\0') + Raw<double>(4.0), 3, 8, false},
        {"long_swapped", std::string(120, '\0') + Swapped<int64_t>(3), 2, 8, true},
        {"six", std::string(60, '\0') + Raw<int32_t>(6) + std::string(60, '\0'), 4, 0, false},
        {"text", Lines(10, "no header words here at all"), 4, 0, false},
        {"short", std::string(63, '\0'), 4, 0, false},
    };
    for (const auto& row : rows)
    {
        int wordSize = 0;
        bool swapped = false;
        EXPECT_EQ(NGLSDYNAReader::CheckStateDatabase(dir.Write(row.name, row.bytes).c_str(),
                                                     &wordSize, &swapped),
                  row.code)
            << row.name;
        EXPECT_EQ(wordSize, row.wordSize) << row.name;
        EXPECT_EQ(swapped, row.swapped) << row.name;
    }
    int wordSize = 0;
    // Starts as true, the opposite of the expected answer, so the check shows that the function
    // writes the value and does not merely leave it.
    bool swapped = true;
    EXPECT_EQ(NGLSDYNAReader::CheckStateDatabase(DataPath("lsdyna/tube_d3plot").c_str(), &wordSize,
                                                 &swapped),
              0);
    EXPECT_EQ(wordSize, 4);
    EXPECT_FALSE(swapped);
}

// A state database cut short inside its geometry: recognised by its header,
// refused by the kit, and the front-end's open error carries the kit's text.
TEST(ReaderFrontEnds, ADamagedStateDatabaseFailsToOpenWithTheKitsReason)
{
    std::ifstream in(DataPath("lsdyna/tube_d3plot"), std::ios::binary);
    // The extra brackets around the first argument keep the compiler from reading this line as the
    // declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file must be longer than the cut, or the copy would be complete and the test would prove
    // nothing.
    ASSERT_GT(bytes.size(), 3000u);
    Folder dir;
    XJStringArray names;
    names.Add(dir.Write("d3plot", bytes.substr(0, 3000)).c_str());
    NGLSDYNAReader reader;
    // The header lies well within the 3000 bytes that were kept, so recognition still succeeds and
    // the failure must come from the opening.
    ASSERT_TRUE(reader.IsKnownDatabaseType(names));
    EXPECT_FALSE(reader.Init(names, nullptr));
    ASSERT_NE(reader.GetErrorRecord(), nullptr);
    EXPECT_EQ(reader.GetErrorRecord()->GetCode(), 1104);
    EXPECT_STREQ(~reader.GetErrorRecord()->GetFunction(), "NGLSDYNAReader::Init");
    EXPECT_NE(std::string(~reader.GetErrorRecord()->GetDescription(false, 4))
                  .find("The file ends inside the geometry"),
              std::string::npos)
        << ~reader.GetErrorRecord()->GetDescription(false, 4);
    EXPECT_EQ(reader.GetErrorCode(), 1104);
}

TEST(ReaderFrontEnds, LegacySwitchChoosesTheOwnParserReader)
{
    NGLSDYNAReader registered;
    std::unique_ptr<XJFEMReader> plain(registered.CreateInstance());
    EXPECT_NE(dynamic_cast<NGLSDYNAReader*>(plain.get()), nullptr);
    // Static, so that the lambda can set it without a capture; only a lambda without captures
    // converts to a plain function pointer.
    static bool made = false;
    NGLSDYNAReader::SetLegacyFactory(
        []() -> XJFEMReader*
        {
            made = true;
            // Any reader that is not an NGLSDYNAReader will do here: the cast at the end fails for
            // it, which shows that the factory and not the usual path made the object.
            return new NGMARCReaderVdm();
        });
    NGLSDYNAReader::SetLegacyReader(1);
    std::unique_ptr<XJFEMReader> legacy(registered.CreateInstance());
    // The switch and the factory belong to the class and not to this object. Both are put back at
    // once, or later tests would get the legacy reader too.
    NGLSDYNAReader::SetLegacyReader(0);
    NGLSDYNAReader::SetLegacyFactory(nullptr);
    EXPECT_TRUE(made);
    EXPECT_EQ(dynamic_cast<NGLSDYNAReader*>(legacy.get()), nullptr);
}

// Kit native files stand in for the formats' own libraries below.
const NGVdmKitLibrary kNative = {reinterpret_cast<void* (*)()>(vdm_NatLibBegin),
                                 reinterpret_cast<void (*)(void*, vdm_DataFun*)>(vdm_NatLibDataFun),
                                 reinterpret_cast<void (*)(void*)>(vdm_NatLibEnd)};

// Replaces only the library under the front-end, in the constructor and so before Init. The
// reader's own handling of materials and results is still what runs, on a small file the tests can
// write.
class NativeAnsys : public NGANSYSReader
{
  public:
    NativeAnsys() { UseKitLibrary(kNative, VDM_NATIVE); }
};

class NativeDyna : public NGLSDYNAReader
{
  public:
    NativeDyna() { UseKitLibrary(kNative, VDM_NATIVE); }
};

// Writes a model of two elements and seven nodes with one displacement dataset. Material numbers
// are optional, so the same helper serves the tests with and without them. The path is returned
// even if writing fails; the check reports that.
std::string NativeModel(const Folder& dir, bool materials, const char* name)
{
    vdm_reader_fixture::Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    // Element 1 gets material 3 and element 2 gets material 1. The descending order lets a test
    // tell a sorted list of materials from the order of the elements.
    if (materials)
        w.put("MID.E", 1, 2, 1, std::vector<int>{3, 1});
    vdm_reader_fixture::putDisplacement(w, "D.N:1:1", 1, 1);
    const std::string path = dir.path + "/" + name;
    EXPECT_TRUE(vdm_reader_fixture::writeNative(w, path));
    return path;
}

TEST(ReaderFrontEnds, MaterialNumbersAreTheElementProperty)
{
    Folder dir;
    XJStringArray names;
    names.Add(NativeModel(dir, true, "materials.vdm").c_str());
    NativeAnsys ansys;
    ASSERT_TRUE(ansys.Init(names, nullptr));
    XJFRList<XJFRElementPropertyInfo> properties;
    ASSERT_TRUE(ansys.GetElementPropertyInfo(properties));
    ASSERT_EQ(properties.GetNumItems(), 1);
    EXPECT_STREQ(~properties[0]->m_sName, "Material ID");
    // The names list each material once in ascending order, 1 then 3, while the array per element
    // further down keeps the order of the elements, 3 then 1.
    ASSERT_EQ(properties[0]->m_apNames.GetNumItems(), 2);
    EXPECT_EQ(properties[0]->m_apNames[0]->m_iID, 1);
    EXPECT_STREQ(~properties[0]->m_apNames[0]->m_sName, "Material ID 1");
    EXPECT_EQ(properties[0]->m_apNames[1]->m_iID, 3);
    XJFRElements elements;
    // The caller states how many elements the block has before asking for their properties.
    elements.m_iNumElements = 2;
    ASSERT_TRUE(ansys.GetElementProperties(&elements));
    ASSERT_NE(elements.GetUserPropertyArray(0), nullptr);
    EXPECT_EQ((*elements.GetUserPropertyArray(0))[0], 3);
    EXPECT_EQ((*elements.GetUserPropertyArray(0))[1], 1);

    // The same file through the other reader: the same two materials, but with a label of its own
    // form.
    NativeDyna dyna;
    ASSERT_TRUE(dyna.Init(names, nullptr));
    XJFRList<XJFRElementPropertyInfo> dynaProperties;
    ASSERT_TRUE(dyna.GetElementPropertyInfo(dynaProperties));
    ASSERT_EQ(dynaProperties[0]->m_apNames.GetNumItems(), 2);
    EXPECT_STREQ(~dynaProperties[0]->m_apNames[1]->m_sName, "Material #3");
}

TEST(ReaderFrontEnds, WithoutMaterialNumbers)
{
    Folder dir;
    XJStringArray names;
    names.Add(NativeModel(dir, false, "plain.vdm").c_str());
    NativeAnsys ansys;
    ASSERT_TRUE(ansys.Init(names, nullptr));
    XJFRList<XJFRElementPropertyInfo> properties;
    // Without the dataset this reader has no property to describe and says so with 1007. Asking
    // for the elements' values still succeeds and leaves no array, so loading a geometry does not
    // fail for want of materials.
    EXPECT_FALSE(ansys.GetElementPropertyInfo(properties));
    EXPECT_EQ(ansys.GetErrorCode(), 1007);
    XJFRElements elements;
    elements.m_iNumElements = 2;
    EXPECT_TRUE(ansys.GetElementProperties(&elements));
    EXPECT_EQ(elements.GetUserPropertyArray(0), nullptr);

    // The state database reader gives every element material 0 instead.
    NativeDyna dyna;
    ASSERT_TRUE(dyna.Init(names, nullptr));
    XJFRList<XJFRElementPropertyInfo> dynaProperties;
    ASSERT_TRUE(dyna.GetElementPropertyInfo(dynaProperties));
    ASSERT_EQ(dynaProperties[0]->m_apNames.GetNumItems(), 1);
    EXPECT_STREQ(~dynaProperties[0]->m_apNames[0]->m_sName, "Material #0");
    XJFRElements dynaElements;
    dynaElements.m_iNumElements = 2;
    ASSERT_TRUE(dyna.GetElementProperties(&dynaElements));
    ASSERT_NE(dynaElements.GetUserPropertyArray(0), nullptr);
    EXPECT_EQ((*dynaElements.GetUserPropertyArray(0))[0], 0);
    EXPECT_EQ((*dynaElements.GetUserPropertyArray(0))[1], 0);
}

TEST(ReaderFrontEnds, StateDatabaseDisplacementsArePositions)
{
    Folder dir;
    XJStringArray names;
    names.Add(NativeModel(dir, false, "positions.vdm").c_str());
    NativeDyna dyna;
    ASSERT_TRUE(dyna.Init(names, nullptr));
    const VdmResultDatasetInfo* record = nullptr;
    // The state and result ids are given out by the reader, so the record is found by its dataset
    // name and the ids are read from it. The loop ends at the first match.
    for (int k = 0; k < dyna.GetNumResultDatasets() && !record; k++)
        if (dyna.GetResultDataset(k)->sDatasetName == XJString("D.N:1:1"))
            record = dyna.GetResultDataset(k);
    ASSERT_NE(record, nullptr);
    XJFRResultRequest request;
    request.m_iStateID = record->iStateID;
    request.m_iResultID = record->iResultID;
    XJFRDisplacements displacements;
    ASSERT_TRUE(dyna.GetDisplacements(request, &displacements, nullptr));
    ASSERT_EQ(displacements.m_apBlocks.GetNumItems(), 1);
    const XJFRDisplacementBlock* block = displacements.m_apBlocks[0];
    // The solver stores where the nodes are and not how far they moved, so the block must be
    // marked as absolute. Otherwise the values would be added to the coordinates again.
    EXPECT_TRUE(block->m_bAbsolute);
    ASSERT_EQ(block->m_iNumItems, 7);
    // Value 1000 * step + 100 * number + node index, as the fixture wrote.
    EXPECT_FLOAT_EQ(block->m_pfVectors[0], 1101.0f);
    // No dataset for the request: 1006.
    request.m_iResultID = 9999;
    EXPECT_FALSE(dyna.GetDisplacements(request, &displacements, nullptr));
    EXPECT_EQ(dyna.GetErrorCode(), 1006);
    // The request still has the unknown result 9999. This reader does offer visibility, so the
    // answer is 1006 for missing data and not a general refusal.
    XJFRVisibility visibility;
    EXPECT_FALSE(dyna.GetVisibility(request, &visibility, nullptr));
    EXPECT_EQ(dyna.GetErrorCode(), 1006);
}

// A database library whose open always says the database is of an older
// release, and whose upgrade copies the file.
namespace fake_odb
{
// The state behind one opened library: the pending error and the number of upgrades tried, which a
// test reads to see that none was made.
struct Library
{
    int error = 0;
    int upgrades = 0;
};
void Open(void* obj, int, const char*, int)
{
    static_cast<Library*>(obj)->error = 1;
}
// Answers 1 to query -1 and 0 to all others. Together with the error from Open, this leads the
// reader to offer the conversion.
void GetInteger(void*, int type, int* value)
{
    *value = type == -1 ? 1 : 0;
}
// Reading the error also clears it, so each failed open is reported once.
int Error(void* obj)
{
    const int e = static_cast<Library*>(obj)->error;
    static_cast<Library*>(obj)->error = 0;
    return e;
}
// These two do nothing, but they are entered in the function table, so they have to be there to be
// called.
void SetConvention(void*, int) {}
void Close(void*) {}
// Lets a test look into the library that a reader created for itself. End resets it when that very
// object is deleted, so it does not point at freed memory.
Library* g_last = nullptr;
void* Begin()
{
    g_last = new Library();
    return g_last;
}
void End(void* obj)
{
    if (g_last == obj)
        g_last = nullptr;
    delete static_cast<Library*>(obj);
}
// Fills the table through which the kit calls the library. The object stored here comes back as
// the first argument of each function, which is how Open and Error reach the same Library.
void DataFun(void* obj, vdm_DataFun* df)
{
    df->obj = obj;
    vdm_DataFunSetOpenFun(df, Open);
    vdm_DataFunSetGetIntegerFun(df, GetInteger);
    vdm_DataFunSetErrorFun(df, Error);
    vdm_DataFunSetSetConventionFun(df, SetConvention);
    vdm_DataFunSetCloseFun(df, Close);
}
// Writes the new file and then reports failure, as an upgrade that breaks off partway would.
bool Upgrade(void* obj, const char*, const char* to)
{
    static_cast<Library*>(obj)->upgrades++;
    std::ofstream(to) << "upgraded";
    return false;
}
// The question last asked is kept for the test to read, and the answer is set beforehand, so no
// dialog is needed.
std::string g_question;
bool g_answer = false;
bool Ask(const XJString& text)
{
    g_question = ~text;
    return g_answer;
}
} // namespace fake_odb

TEST(ReaderFrontEnds, OlderDatabaseConversion)
{
    // Joins the three library functions with the upgrade function, which is all the reader needs
    // to open and convert a database.
    const NGABAODBReader::Kit kit = {{fake_odb::Begin, fake_odb::DataFun, fake_odb::End},
                                     fake_odb::Upgrade};
    Folder dir;
    const std::string odb = dir.Write("a.odb", std::string("HKSRD0") + std::string(6, '\0'));
    XJStringArray names;
    names.Add(odb.c_str());
    // The hook is shared by all readers of the class and is removed near the end of the test, so
    // that later tests do not get these answers.
    NGABAODBReader::SetQuestionHook(fake_odb::Ask);

    // The user says no: nothing is written.
    fake_odb::g_answer = false;
    {
        NGABAODBReader reader(kit);
        EXPECT_FALSE(reader.Init(names, nullptr));
        EXPECT_EQ(reader.GetErrorCode(), 1104);
        EXPECT_STREQ(~reader.GetErrorRecord()->GetText(),
                     "ODB file not loaded: conversion rejected.");
    }
    // The question must name both files, the old one and the one to be created, since the user
    // decides on the strength of this text.
    EXPECT_NE(fake_odb::g_question.find("\"" + odb + "\" is generated by an older version"),
              std::string::npos);
    EXPECT_NE(fake_odb::g_question.find("\"" + dir.path + "/newa.odb\" will be created"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/newa.odb"));

    // Yes, but the upgrade fails.
    fake_odb::g_answer = true;
    {
        NGABAODBReader reader(kit);
        EXPECT_FALSE(reader.Init(names, nullptr));
        EXPECT_EQ(reader.GetErrorCode(), 1104);
    }
    // The failed upgrade has left its file behind. It is replaced next by one with known content,
    // which the third attempt must leave as it is.
    ASSERT_TRUE(std::filesystem::exists(dir.path + "/newa.odb"));

    // A file of the new name is never overwritten.
    dir.Write("newa.odb", "the user's own file");
    {
        NGABAODBReader reader(kit);
        EXPECT_FALSE(reader.Init(names, nullptr));
        EXPECT_EQ(reader.GetErrorCode(), 1104);
        // Read inside the block, while the reader and its library still exist. The count of 0
        // shows that the upgrade was not even tried, which is stronger than finding the file
        // unchanged.
        ASSERT_NE(fake_odb::g_last, nullptr);
        EXPECT_EQ(fake_odb::g_last->upgrades, 0);
    }
    std::ifstream kept(dir.path + "/newa.odb");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the user's own file");
    NGABAODBReader::SetQuestionHook(nullptr);

    // Without the library there is nothing to open with.
    NGABAODBReader plain;
    EXPECT_FALSE(plain.Init(names, nullptr));
    EXPECT_EQ(plain.GetErrorCode(), 1104);
}

TEST(ReaderFrontEnds, ConvertedNames)
{
    // The new name puts "new" before the file's own name and keeps the folder. Backslashes become
    // slashes, and a name without a folder stays without one.
    EXPECT_STREQ(~NGABAODBReader::GetConvertedName("/data/run.odb"), "/data/newrun.odb");
    EXPECT_STREQ(~NGABAODBReader::GetConvertedName("C:\\d\\a.odb"), "C:/d/newa.odb");
    EXPECT_STREQ(~NGABAODBReader::GetConvertedName("a.odb"), "newa.odb");
}

TEST(ReaderFrontEnds, MarcPostCodeNames)
{
    NGMARCReaderVdm marc;
    // Known post codes are turned into readable names. A code without a name, such as 12 here, is
    // returned unchanged, so the result can still be told from the others.
    EXPECT_STREQ(~marc.GetResultName("PostCode309"), "Intermediate Principal Total Strain");
    EXPECT_STREQ(~marc.GetResultName("PostCode80"), "Damage");
    EXPECT_STREQ(~marc.GetResultName("PostCode12"), "PostCode12");
    EXPECT_TRUE(marc.IgnoreStepNumber());
}
} // namespace test_reader_front_ends

namespace test_reader_front_ends
{
// A case reader over the kit's native files, so the tests for whole folders can use small models
// written by the fixture under a .cas name.
class NativeFluent : public NGFLUMeshFileReader
{
  public:
    NativeFluent() { UseKitLibrary(kNative, VDM_NATIVE); }
};

class NativeMultiFluent : public NGFLUMeshMultiFileReader
{
  protected:
    // The folder reader creates one of these for each case file. Overriding this one step puts the
    // native library under all of them and leaves the folder logic as it is.
    NGFLUMeshFileReader* CreateSubReader() override { return new NativeFluent(); }
};

// A case file whose displacements are 1000 * step + 100 + node index.
void WriteCase(const Folder& dir, const char* name, int step)
{
    vdm_reader_fixture::Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    // The step is both in the dataset's name and in its values: step 3 gives "D.N:3:1" and a first
    // value of 3101. A value therefore tells which file it came from.
    std::string dataset = "D.N:" + std::to_string(step) + ":1";
    vdm_reader_fixture::putDisplacement(w, dataset.c_str(), step, 1);
    ASSERT_TRUE(vdm_reader_fixture::writeNative(w, dir.path + "/" + name));
}

// Returns the first component, or -1 when the request is refused or does not give exactly one
// block. The values in the case files are all positive, so -1 cannot be taken for data.
float FirstDisplacement(NGFLUMeshMultiFileReader& reader, int stateID, int resultID)
{
    XJFRResultRequest request;
    request.m_iStateID = stateID;
    request.m_iResultID = resultID;
    XJFRDisplacements displacements;
    if (!reader.GetDisplacements(request, &displacements, nullptr) ||
        displacements.m_apBlocks.GetNumItems() != 1)
        return -1.0f;
    return displacements.m_apBlocks[0]->m_pfVectors[0];
}

TEST(ReaderFrontEnds, FluentFolderAsTimeSteps)
{
    Folder dir;
    // The files are written in another order than their names, and the steps follow the names, so
    // the states can be checked against the name order.
    WriteCase(dir, "c.cas", 3);
    WriteCase(dir, "A.cas", 1);
    WriteCase(dir, "b.cas", 2);
    dir.Write("orphan.dat", "a data file without its case is not read");
    NativeMultiFluent reader;
    XJStringArray names;
    // Only one file is named, and not the first of them. The reader takes the whole folder as the
    // series; the .dat file without a case does not become a state.
    names.Add((dir.path + "/c.cas").c_str());
    ASSERT_TRUE(reader.Init(names, nullptr));
    ASSERT_EQ(reader.GetNumSubReaders(), 3);

    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    const int first = reader.GetFirstDataStateID();
    // Three data states and one entry before them, which is why the checks on the states begin at
    // index 1. The ids of the data states follow each other from GetFirstDataStateID.
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 4);
    EXPECT_EQ(meta.m_apStateInfo[1]->m_iID, first);
    EXPECT_EQ(meta.m_apStateInfo[2]->m_iID, first + 1);
    EXPECT_EQ(meta.m_apStateInfo[3]->m_iID, first + 2);
    // Each state's geometry key leads to its own case file.
    for (int k = 0; k < 3; k++)
        EXPECT_TRUE(meta.m_apStateInfo[k + 1]->HasGeometry(meta.m_apGeometryInfo[0]->m_iID, k + 1))
            << k;
    ASSERT_GE(meta.m_apResultInfo.GetNumItems(), 1);
    // The result id comes from the common metadata and is used for every state, so all files must
    // agree on what it stands for.
    const int result = meta.m_apResultInfo[0]->m_iID;
    // Files in name order regardless of case: A, b, c.
    EXPECT_FLOAT_EQ(FirstDisplacement(reader, first, result), 1101.0f);
    EXPECT_FLOAT_EQ(FirstDisplacement(reader, first + 1, result), 2101.0f);
    EXPECT_FLOAT_EQ(FirstDisplacement(reader, first + 2, result), 3101.0f);
    // One past the last state is refused, which the helper reports as -1.
    EXPECT_FLOAT_EQ(FirstDisplacement(reader, first + 3, result), -1.0f);

    XJFRGeometryRequest geometryRequest;
    // Geometry keys run from 1 to the number of files, so 4 is just past the end and 2 leads to
    // the second case.
    geometryRequest.m_iGeometryKey = 4;
    XJFRGeometry geometry;
    EXPECT_FALSE(reader.GetGeometry(geometryRequest, &geometry, nullptr));
    geometryRequest.m_iGeometryKey = 2;
    EXPECT_TRUE(reader.GetGeometry(geometryRequest, &geometry, nullptr));

    // After Close there is nothing to describe.
    reader.Close();
    // Close lets go of the readers for the single files, and with none left the metadata is
    // refused with 1400, as for a folder without cases.
    EXPECT_EQ(reader.GetNumSubReaders(), 0);
    XJFRMetaData none;
    EXPECT_FALSE(reader.GetMetaData(&none, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1400);
}

TEST(ReaderFrontEnds, FluentFolderWithoutCases)
{
    Folder dir;
    XJStringArray names;
    names.Add(dir.Write("only.dat", "x").c_str());
    NativeMultiFluent reader;
    // Init succeeds although the folder has no case file. The lack shows only when the metadata is
    // asked for, so a caller must not take a successful Init as proof that there is something to
    // read.
    ASSERT_TRUE(reader.Init(names, nullptr));
    XJFRMetaData meta;
    EXPECT_FALSE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1400);
    // Requests without a reader behind them are refused, not run on a
    // reader with no file open.
    XJFRSet set;
    EXPECT_FALSE(reader.GetSet(0, &set, nullptr));
    XJFRQueryRequest query;
    // A state is named so that the query is not empty and is refused for want of a reader alone.
    query.m_aiStateIDs.Add(0);
    XJFRDataValueCollection values;
    EXPECT_FALSE(reader.QueryResult(query, &values, nullptr));
    EXPECT_EQ(values.GetNumValues(), 0);
    XJFRResultRequest request;
    XJFRDisplacements displacements;
    EXPECT_FALSE(reader.GetDisplacements(request, &displacements, nullptr));
}

TEST(ReaderFrontEnds, MultiFileSwitchChoosesTheReader)
{
    NGFLUMeshFileReader registered;
    // The same registered object gives a reader for one file or for a folder, depending on a
    // switch of the class that is read when the instance is made.
    std::unique_ptr<XJFEMReader> single(registered.CreateInstance());
    EXPECT_EQ(dynamic_cast<NGFLUMeshMultiFileReader*>(single.get()), nullptr);
    NGFLUMeshFileReader::SetMultiFileReading(true);
    std::unique_ptr<XJFEMReader> multi(registered.CreateInstance());
    // Switched off again before the checks, because the setting would otherwise reach every later
    // test that creates this reader.
    NGFLUMeshFileReader::SetMultiFileReading(false);
    EXPECT_NE(dynamic_cast<NGFLUMeshMultiFileReader*>(multi.get()), nullptr);
    // Without the kit's Fluent library a case file cannot be opened.
    Folder dir;
    XJStringArray names;
    names.Add(dir.Write("a.cas", "(0 \"fluent\")\n").c_str());
    EXPECT_FALSE(multi->Init(names, nullptr));
    EXPECT_EQ(multi->GetErrorCode(), 1104);
}
} // namespace test_reader_front_ends

namespace test_reader_front_ends
{
template <class Base> class Native : public Base
{
  public:
    // Written with this-> because the base depends on the template argument; without it the
    // compiler would not look for the function there.
    Native() { this->UseKitLibrary(kNative, VDM_NATIVE); }
};

// Every front-end ends its kit library when its database closes (the CGNS
// and FEMAP readers once kept theirs), and opens again with a new one.
TEST(ReaderFrontEnds, CloseEndsTheKitLibrary)
{
    Folder dir;
    XJStringArray names;
    names.Add(NativeModel(dir, false, "model.vdm").c_str());
    // Three front-ends behind one base pointer, so the same sequence of open, close and open again
    // is run on each.
    std::unique_ptr<NGVdmFrontEnd> readers[] = {std::make_unique<Native<NGCGNSReader>>(),
                                                std::make_unique<Native<NGFemapReader>>(),
                                                std::make_unique<Native<NGNASFilReader>>()};
    for (auto& reader : readers)
    {
        ASSERT_TRUE(reader->Init(names, nullptr));
        EXPECT_TRUE(reader->HasKitLibrary());
        EXPECT_EQ(reader->GetNumNodes(), 7);
        EXPECT_TRUE(reader->Close());
        // Closing must end the library as well as the file. The second Init on the same object
        // then shows that nothing left over from the first gets in the way.
        EXPECT_FALSE(reader->HasKitLibrary());
        ASSERT_TRUE(reader->Init(names, nullptr));
        EXPECT_EQ(reader->GetNumNodes(), 7);
    }
}
} // namespace test_reader_front_ends

namespace test_reader_front_ends
{
// The state database marks kept entities with a non-zero value: zero (or
// below 1e-30 in magnitude) is the flag.
TEST(ReaderFrontEnds, StateDatabaseVisibilityFlags)
{
    Folder dir;
    vdm_reader_fixture::Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    // One value for each of the seven nodes. Expected flags: 1, 1, 0.5 and 2 are kept and give 0;
    // the two zeros give 1, and so does -1e-31, because its magnitude is below 1e-30.
    const int idst = w.put("NVIS.N:1:1", 1, 7, 2,
                           std::vector<float>{1.0f, 0.0f, 1.0f, 0.5f, -1e-31f, 0.0f, 2.0f});
    // The attribute marks the dataset's contents as deletion data.
    w.text(idst, "Contents", "Deletion");
    const std::string path = dir.path + "/visibility.vdm";
    ASSERT_TRUE(vdm_reader_fixture::writeNative(w, path));
    XJStringArray names;
    names.Add(path.c_str());
    NativeDyna dyna;
    ASSERT_TRUE(dyna.Init(names, nullptr));
    const VdmResultDatasetInfo* record = nullptr;
    // Found by name, because the ids for the request are given out by the reader when it opens the
    // file.
    for (int k = 0; k < dyna.GetNumResultDatasets() && !record; k++)
        if (dyna.GetResultDataset(k)->sDatasetName == XJString("NVIS.N:1:1"))
            record = dyna.GetResultDataset(k);
    ASSERT_NE(record, nullptr);
    XJFRResultRequest request;
    request.m_iStateID = record->iStateID;
    request.m_iResultID = record->iResultID;
    XJFRVisibility visibility;
    ASSERT_TRUE(dyna.GetVisibility(request, &visibility, nullptr));
    ASSERT_EQ(visibility.m_apBlocks.GetNumItems(), 1);
    const XJFRVisibilityBlock* block = visibility.m_apBlocks[0];
    ASSERT_EQ(block->m_iNumItems, 7);
    const uint8_t expected[7] = {0, 1, 0, 0, 1, 1, 0};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(block->m_puFlags[i], expected[i]) << i;
}
} // namespace test_reader_front_ends

namespace test_reader_front_ends
{
// Opens up two protected members, so the metadata step can be run on lists made by hand, without a
// post file. The number of results must be set first, because the new result takes it as its id.
class MarcProbe : public NGMARCReaderVdm
{
  public:
    void SetNumResults(int n) { m_iNumResults = n; }
    std::pair<int, int> Substitute() const { return m_substitute; }
};

XJFRResultInfo* Result(int id, int mapping, int kind)
{
    XJFRResultInfo* r = new XJFRResultInfo();
    r->m_iID = id;
    r->m_iMapping = mapping;
    r->m_iKind = kind;
    // Set on every result made here, so that the cleared flag on the added one is known to come
    // from the reader and not from a default.
    r->m_bGroup = true;
    r->m_sName.SetFormat("result %d", id);
    return r;
}

XJFRStateInfo* State(int id, const XJIntArray& results)
{
    XJFRStateInfo* s = new XJFRStateInfo();
    s->m_iID = id;
    s->SetResultIDs(&results);
    return s;
}

// Result 4 of seven is an element-node stress tensor: result 7 offers it
// averaged at the nodes, in every state that has result 4.
TEST(ReaderFrontEnds, NodeAveragedStressResult)
{
    MarcProbe marc;
    marc.SetNumResults(7);
    XJFRMetaData meta;
    // Ids 0 to 6, of which only 4 has mapping 3 and kind 4; the others must be passed over.
    for (int id = 0; id < 7; id++)
        NGVdmAppend(meta.m_apResultInfo, Result(id, id == 4 ? 3 : 2, id == 4 ? 4 : 1));
    // State 0 has the stress result and state 1 does not, so the new id may appear in the first
    // list only.
    NGVdmAppend(meta.m_apStateInfo, State(0, XJIntArray(0, 4)));
    NGVdmAppend(meta.m_apStateInfo, State(1, XJIntArray(1)));
    ASSERT_TRUE(marc.AddNodeStressMetaData(&meta));
    // Without the setting the element-node result stays beside the new one.
    ASSERT_EQ(meta.m_apResultInfo.GetNumItems(), 8);
    const XJFRResultInfo* added = meta.m_apResultInfo[7];
    // The new result takes the next free id, 7, keeps kind 4 and changes the mapping from 3 to 1,
    // which is what makes it a value per node.
    EXPECT_EQ(added->m_iID, 7);
    EXPECT_EQ(added->m_iMapping, 1);
    EXPECT_EQ(added->m_iKind, 4);
    EXPECT_FALSE(added->m_bGroup);
    EXPECT_STREQ(~added->m_sName, "Stress (ID 7) (nodes)");
    // The pair holds the new id and the one it is computed from, so that a later request for 7 can
    // be served from 4.
    EXPECT_EQ(marc.Substitute(), std::make_pair(7, 4));
    EXPECT_EQ(*meta.m_apStateInfo[0]->GetResultIDs(), XJIntArray(0, 4, 7));
    EXPECT_EQ(*meta.m_apStateInfo[1]->GetResultIDs(), XJIntArray(1));

    // A node stress tensor of the file's own: nothing is added.
    ASSERT_TRUE(marc.AddNodeStressMetaData(&meta));
    // The result added by the first call now counts as a node stress tensor, so a second call
    // finds one and the list stays at eight.
    EXPECT_EQ(meta.m_apResultInfo.GetNumItems(), 8);
    EXPECT_FALSE(marc.AddNodeStressMetaData(nullptr));
    EXPECT_EQ(marc.GetErrorCode(), 1400);
}
} // namespace test_reader_front_ends

namespace test_reader_front_ends
{
// A case whose results differ from the first one's would hand out its values
// under the first file's result ids: the folder is refused.
TEST(ReaderFrontEnds, FluentFolderWithOtherResults)
{
    Folder dir;
    // The first case has a displacement only. The second, written below, has a visibility dataset
    // as well, so the two lists of results do not match.
    WriteCase(dir, "a.cas", 1);
    {
        vdm_reader_fixture::Writer w;
        vdm_reader_fixture::saveTwoElementModel(w);
        vdm_reader_fixture::putDisplacement(w, "D.N:2:1", 2, 1);
        const int idst = w.put("EVIS.E:2:1", 1, 2, 2, std::vector<float>{1.0f, 0.0f});
        w.text(idst, "Contents", "Deletion");
        ASSERT_TRUE(vdm_reader_fixture::writeNative(w, dir.path + "/b.cas"));
    }
    NativeMultiFluent reader;
    XJStringArray names;
    names.Add((dir.path + "/a.cas").c_str());
    // Both files open without trouble. They are compared only when the metadata is built, and the
    // refusal has the code 1007, unlike the 1400 of an empty folder.
    ASSERT_TRUE(reader.Init(names, nullptr));
    ASSERT_EQ(reader.GetNumSubReaders(), 2);
    XJFRMetaData meta;
    EXPECT_FALSE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1007);
}
} // namespace test_reader_front_ends

namespace test_reader_front_ends
{
// A database library over kit native files: the file it was asked to open
// first is "of an older release", its upgrade copies a native model to the
// new name, and the new name opens.
namespace native_odb
{
// The native library's own functions, saved by DataFun so that the replacements below can pass
// calls on to them.
vdm_OpenFunc g_open = nullptr;
vdm_ErrorFunc g_error = nullptr;
vdm_GetIntegerFunc g_getInteger = nullptr;
// Set when the old database is opened and cleared when the error is read, so the failure is
// reported once and does not touch the opening of the converted file.
int g_pending = 0;
std::string g_model;
// The name decides: only the converted file reaches the native library, with the native file type
// in place of the one asked for. Any other path leaves a pending error. For "a.odb" the new name
// is "newa.odb", which is what the search looks for.
void Open(void* obj, int domain, const char* path, int)
{
    if (std::string(path).find("/newa.odb") != std::string::npos)
        g_open(obj, domain, path, VDM_NATIVE);
    else
        g_pending = 1;
}
int Error(void* obj)
{
    if (g_pending)
    {
        g_pending = 0;
        return 1;
    }
    return g_error ? g_error(obj) : 0;
}
// Answers query -1 itself, in the same way as the other test library, and leaves the rest to the
// native one, because the converted file has to be read for real.
void GetInteger(void* obj, int type, int* values)
{
    if (type == -1)
        *values = 1;
    else if (g_getInteger)
        g_getInteger(obj, type, values);
}
void* Begin()
{
    return vdm_NatLibBegin();
}
void End(void* obj)
{
    vdm_NatLibEnd(static_cast<vdm_NatLib*>(obj));
}
void DataFun(void* obj, vdm_DataFun* df)
{
    // The order matters. The native library fills the table first, its functions are saved, and
    // only then are three of them replaced. Saving after the replacement would make each function
    // call itself without end.
    vdm_NatLibDataFun(static_cast<vdm_NatLib*>(obj), df);
    g_open = (vdm_OpenFunc)df->slot[3];
    g_error = (vdm_ErrorFunc)df->slot[14];
    g_getInteger = (vdm_GetIntegerFunc)df->slot[28];
    vdm_DataFunSetOpenFun(df, Open);
    vdm_DataFunSetErrorFun(df, Error);
    vdm_DataFunSetGetIntegerFun(df, GetInteger);
}
bool Upgrade(void*, const char*, const char* to)
{
    // Throws when the target already exists, so it relies on the new folder that the test creates.
    std::filesystem::copy_file(g_model, to);
    return true;
}
bool Yes(const XJString&)
{
    return true;
}
} // namespace native_odb

// Keeps the progress texts in order, so the test can check that the user is told about the
// upgrade.
class MessageLog : public XJProgress
{
  public:
    void SetMessageImpl(const XJString& text) override { messages.push_back(~text); }
    std::vector<std::string> messages;
};

TEST(ReaderFrontEnds, OlderDatabaseIsConvertedAndOpened)
{
    Folder dir;
    // Must be set before Init, since Upgrade copies this file during the opening.
    native_odb::g_model = NativeModel(dir, false, "model.vdm");
    const std::string odb = dir.Write("a.odb", std::string("HKSRD0") + std::string(6, '\0'));
    NGABAODBReader::SetQuestionHook(native_odb::Yes);
    const NGABAODBReader::Kit kit = {{native_odb::Begin, native_odb::DataFun, native_odb::End},
                                     native_odb::Upgrade};
    NGABAODBReader reader(kit);
    XJStringArray names;
    names.Add(odb.c_str());
    MessageLog progress;
    // The result is stored so that the hook can be removed before the ASSERT, which would leave
    // the test at once on failure and keep the hook in place for the others.
    const bool opened = reader.Init(names, &progress);
    NGABAODBReader::SetQuestionHook(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(reader.GetNumNodes(), 7);
    // The error of the first attempt on the old file must be gone once the converted one is open,
    // or later calls would seem to fail.
    EXPECT_FALSE(reader.GetAccessLayer().HasError());
    EXPECT_NE(
        std::find(progress.messages.begin(), progress.messages.end(), "Upgrading ODB file..."),
        progress.messages.end());
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/newa.odb"));
    // The older file stays as it was.
    EXPECT_EQ(std::filesystem::file_size(odb), 12u);
}
} // namespace test_reader_front_ends
