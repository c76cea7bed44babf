// Title, subtitle and label of OUTPUT2 result tables, the step marker of
// the label, and the other text words of tables and entries (rotor labels,
// force balance lines, panel names, descriptions), in every word size and
// byte order: the real file of 8-byte words and files made here for the
// layouts it does not show.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasop2titles
{
using nasop2writer::writeFile;
using nasop2writer::Writer;
typedef std::vector<uint64_t> Words;

struct Lib
{
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner{vdm_NASLibBegin(), vdm_NASLibEnd};
    vdm_NASLib* get() { return owner.get(); }
};

// the text attributes of a dataset by name ("-" when it has none)
std::string text(vdm_NASLib* lib, const std::string& dataset, const char* att)
{
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(l, dataset.c_str(), 1, &idst, &n);
    if (n != 1)
        return "no dataset " + dataset;
    int na = 0;
    vdm_LibraryNumAttribute(l, idst, &na);
    for (int k = 0; k < na; k++)
    {
        char an[256];
        int len = 0, ty = 0;
        vdm_LibraryInqAttribute(l, idst, k, an, &len, &ty);
        if (std::string(an) != att || ty != 3)
            continue;
        std::vector<char> buf((size_t)len + 8, 0);
        vdm_LibraryAttValue(l, idst, k, buf.data());
        return buf.data();
    }
    return "-";
}

std::string names(vdm_NASLib* lib)
{
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int n = 0;
    vdm_LibraryNumDataset(l, &n);
    std::string out;
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(l, i, name, &lrec, &nrow, &ncol, &type);
        out += std::string(name) + " ";
    }
    return out;
}

// The real files give each result table the title, subtitle and label of
// its subcase, the file of 8-byte words as the one of 4-byte words.
TEST(NASOP2Titles, RealFilesGiveTheirSubcasesTitles)
{
    struct Case
    {
        const char* file;
        const char* dataset;
        const char* title;
        const char* subtitle;
        const char* label;
    };
    const Case cases[] = {
        {"d173_64bit/d173.op2", "D.N:1:1", "FEM ANALYSIS", "CASE.SC1", "SUBCASE 1"},
        {"d173_64bit/d173.op2", "D.N:2:1", "FEM ANALYSIS", "CASE.SC2", "SUBCASE 2"},
        {"d173_64bit/d173.op2", "S.E:1:1", "FEM ANALYSIS", "CASE.SC1", "SUBCASE 1"},
        {"d173_64bit/d173.op2", "SFM.E:2:1", "FEM ANALYSIS", "CASE.SC2", "SUBCASE 2"},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2", "D.N:1:1",
         "MSC.NASTRAN JOB", "DEFAULT", "SUBCASE 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.dataset);
        Lib lib;
        std::string path = corvex_test::DataPath((std::string("nastran/") + c.file).c_str());
        vdm_NASLibOpen(lib.get(), path.c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        EXPECT_EQ(text(lib.get(), c.dataset, "Title"), c.title);
        EXPECT_EQ(text(lib.get(), c.dataset, "Subtitle"), c.subtitle);
        EXPECT_EQ(text(lib.get(), c.dataset, "Label"), c.label);
    }
}

// the IDENT record of a static subcase with its texts: a displacement
// table (words per entry 8) or a rod stress table (element type 1, 5)
Words ident(const Writer& w, bool rods, int subcase, const std::string& title,
            const std::string& subtitle, const std::string& label)
{
    Words r(146, 0);
    r[0] = 11;
    r[1] = rods ? 5 : 1;
    r[2] = rods ? 1 : 0;
    r[3] = (uint64_t)subcase;
    r[8] = 1;
    r[9] = rods ? 5 : 8;
    r[10] = rods ? 1 : 0;
    w.textWords(r, 50, title, 32);
    w.textWords(r, 82, subtitle, 32);
    w.textWords(r, 114, label, 32);
    return r;
}

// Files of either word size in either byte order: the tables of grids and
// elements take their texts from the characters as they lie in each word,
// and the step marker at the label's end names the step.
TEST(NASOP2Titles, EveryWordSizeAndByteOrder)
{
    struct Layout
    {
        int ws;
        bool big;
    };
    const Layout layouts[] = {{4, false}, {4, true}, {8, false}, {8, true}};
    std::string marked(128, ' ');
    marked.replace(0, 10, "LOAD STEPS");
    marked.replace(112, 4, "STEP");
    marked.replace(117, 11, "          2");
    for (const Layout& lay : layouts)
    {
        SCOPED_TRACE(std::to_string(lay.ws) + (lay.big ? " big" : " little"));
        Writer w;
        w.ws = lay.ws;
        w.big = lay.big;
        w.label("MSC     ");
        w.table("GEOM1   ", {w.grids({{0, 0, 0}, {1, 0, 0}}, 1)});
        w.table("GEOM2   ", {{3001, 30, 48, 101, 30, 1, 2}});
        Words disp, stress;
        for (int g = 1; g <= 2; g++)
        {
            disp.insert(disp.end(), {(uint64_t)(10 * g + 1), 1});
            for (int c = 0; c < 6; c++)
                disp.push_back(w.real(0.5 * c));
        }
        stress = {1011, w.real(1.0), w.real(0.0), w.real(0.0), w.real(0.0)};
        w.table("OUGV1   ", {ident(w, false, 1, "BRIDGE UNDER LOAD", "SECOND TRY", "SUBCASE 1"),
                             disp, ident(w, false, 2, "BRIDGE UNDER LOAD", "", marked), disp});
        w.table("OES1X1  ", {ident(w, true, 1, "BRIDGE UNDER LOAD", "SECOND TRY", "SUBCASE 1"),
                             stress, ident(w, true, 2, "BRIDGE UNDER LOAD", "", marked), stress});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "titles_layout").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        for (const char* d : {"D.N:1:1", "S.E:1:1"})
        {
            SCOPED_TRACE(d);
            EXPECT_EQ(text(lib.get(), d, "Title"), "BRIDGE UNDER LOAD") << names(lib.get());
            EXPECT_EQ(text(lib.get(), d, "Subtitle"), "SECOND TRY");
            EXPECT_EQ(text(lib.get(), d, "Label"), "SUBCASE 1");
        }
        for (const char* d : {"D.[Step=2].N:2:1", "S.[Step=2].E:2:1"})
        {
            SCOPED_TRACE(d);
            EXPECT_EQ(text(lib.get(), d, "Title"), "BRIDGE UNDER LOAD") << names(lib.get());
            EXPECT_EQ(text(lib.get(), d, "Subtitle"), "-");
            EXPECT_EQ(text(lib.get(), d, "Label").substr(0, 10), "LOAD STEPS");
        }
    }
}

// what a file of text words reads as: dataset names, text attributes and
// the values of the datasets that text words pick
struct TextsRead
{
    std::string names;
    std::map<std::string, std::string> atts; // "dataset|attribute"
    std::map<std::string, std::vector<float>> values;
    std::vector<int> panels; // the panel index of the SORT1 contributions
};

TextsRead readTexts(const std::string& path)
{
    TextsRead out;
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> lib{vdm_NASLibBegin(), vdm_NASLibEnd};
    std::unique_ptr<vdm_DataFun, void (*)(vdm_DataFun*)> df{vdm_DataFunBegin(), vdm_DataFunEnd};
    vdm_NASLibDataFun(lib.get(), df.get());
    vdm_DataFunOpen(df.get(), 0, path.c_str(), 10);
    EXPECT_EQ(vdm_DataFunError(df.get()), 0);
    int n = 0;
    vdm_DataFunNumDataset(df.get(), &n);
    std::map<std::string, int> at;
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df.get(), i, name, &lrec, &nrow, &ncol, &type);
        out.names += std::string(name) + " ";
        at[name] = i;
        int na = 0;
        vdm_DataFunNumAttribute(df.get(), i, &na);
        for (int k = 0; k < na; k++)
        {
            char an[256];
            int len = 0, ty = 0;
            vdm_DataFunInqAttribute(df.get(), i, k, an, &len, &ty);
            if (ty != 3)
                continue;
            std::vector<char> v((size_t)len + 1, 0);
            vdm_DataFunAttValue(df.get(), i, k, v.data());
            out.atts[std::string(name) + "|" + an] = v.data();
        }
    }
    // a whole dataset into a buffer of its words (pairs as two)
    auto readAll = [&](const std::string& name, auto& v)
    {
        char s[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df.get(), at[name], s, &lrec, &nrow, &ncol, &type);
        v.assign((size_t)lrec * (type == 6 ? 2 : 1), 0);
        vdm_DataFunReadDataset(df.get(), at[name], v.data());
        EXPECT_EQ(vdm_DataFunError(df.get()), 0) << name;
    };
    for (const char* name : {"R.[GPF].N:1:1", "XF.[GPF].N:1:1", "PRES.[ABS,MODAL,Node=101].PNL:1:1"})
        if (at.count(name))
            readAll(name, out.values[name]);
    auto index = out.atts.find("PRES.[ABS,MODAL,Node=101].PNL:1:1|Link.Index");
    if (index != out.atts.end() && at.count(index->second))
        readAll(index->second, out.panels);
    return out;
}

// A file of text words besides the titles, in the layout given: the rotor
// labels of an NX displacement table, the force balance lines of a grid,
// the description of acoustic power, and the panel names of SORT1 and
// SORT2 contributions ("0   " is no panel).
std::string textsFile(int ws, bool big)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    w.table("GEOM1   ", {w.grids({{0, 0, 0}, {1, 0, 0}}, 1)});
    w.table("GEOM2   ", {{3001, 30, 48, 101, 30, 1, 2}});
    Words disp;
    for (int g = 1; g <= 2; g++)
    {
        disp.insert(disp.end(), {(uint64_t)(10 * g + 1), 1});
        for (int c = 0; c < 6; c++)
            disp.push_back(w.real(0.5 * c));
    }
    Words rot = ident(w, false, 1, "ROTOR", "", "");
    rot[23] = w.real(300.0);
    rot[24] = w.chars("ROT1");
    Words sync = ident(w, false, 2, "ROTOR", "", "");
    sync[24] = w.chars("SYNC");
    w.table("OUGV1   ", {rot, disp, sync, disp});
    // the lines of grid 1: the element's, then the balance lines, each
    // with values of its own
    Words balance = ident(w, false, 1, "", "", "");
    balance[1] = 19;
    balance[9] = 10;
    Words lines;
    auto line = [&](int eid, const char* label, double base)
    {
        lines.insert(lines.end(), {11, (uint64_t)eid, w.chars(label), w.chars(label + 4)});
        for (int c = 0; c < 6; c++)
            lines.push_back(w.real(base + c));
    };
    // as many element lines as put the last balance line across the
    // reader's batches of 8192 words (its name in the second)
    for (int k = 0; k < 817; k++)
        line(101, "ROD     ", 10);
    line(0, "F-OF-SPC", 20);
    line(0, "APP-LOAD", 30);
    line(0, "*TOTALS*", 40);
    w.table("OGPFB1  ", {balance, lines});
    Words power = ident(w, false, 1, "", "", "");
    power[0] = 51;
    power[1] = 1001;
    power[4] = 3;
    power[8] = 2;
    power[9] = 3;
    w.textWords(power, 10, "RADIATED POWER OF THE HULL", 12);
    w.table(
        "OACPWR2 ",
        {power, {w.real(10.0), w.real(1.0), w.real(0.5), w.real(20.0), w.real(2.0), w.real(0.5)}});
    Words pc = ident(w, false, 1, "", "", "");
    pc[0] = 51;
    pc[1] = 1049;
    pc[2] = 1; // absolute, modal
    pc[4] = 1010;
    pc[5] = w.real(25.0);
    pc[7] = 1;
    pc[8] = 2;
    pc[9] = 4;
    Words panels = {w.chars("PANA"), w.chars("    "), w.real(1.5), w.real(-0.5),
                    w.chars("0   "), w.chars("    "), w.real(9),   w.real(9),
                    w.chars("PANB"), w.chars("    "), w.real(2.5), w.real(0.25)};
    w.table("OUGPC1  ", {pc, panels});
    auto sort2 = [&](const char* name)
    {
        Words i = ident(w, false, 1, "", "", "");
        i[0] = 51;
        i[1] = 3044;
        i[2] = 2; // normalized
        i[4] = 1010;
        i[5] = w.chars(name);
        i[6] = w.chars("    ");
        i[7] = 1;
        i[8] = 2;
        i[9] = 4;
        i[12] = 1;
        return i;
    };
    Words steps = {w.real(5.0), 0, w.real(50.0), w.real(-5.0)};
    w.table("OUGMC2  ", {sort2("PANA"), steps, sort2("PANB"), steps});
    return writeFile(w.b, ("texts_" + std::to_string(ws) + (big ? "b" : "l")).c_str());
}

// Files of 8-byte words read the text words of their tables and entries as
// files of 4-byte words of the same byte order do, whichever the order.
TEST(NASOP2Titles, TextWordsOfTablesAndEntries)
{
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big ? "big" : "little");
        TextsRead narrow = readTexts(textsFile(4, big));
        TextsRead wide = readTexts(textsFile(8, big));
        for (const TextsRead* t : {&narrow, &wide})
        {
            SCOPED_TRACE(t == &narrow ? "4-byte words" : "8-byte words");
            const std::string& names = t->names;
            for (const char* d : {"D.[RotorSpeed=3.000000e+02,ROT1].N:1:1", "D.[Synchronous].N:2:1",
                                  "R.[GPF].N:1:1", "XF.[GPF].N:1:1", "TF.[GPF].N:1:1",
                                  "EN_FORC.EL:1:1", "HIST.POWER.[ACOUSTIC,Set=3].T:1",
                                  "PRES.[ABS,MODAL,Node=101].PNL:1:1",
                                  "HIST.PRES.[NORM,PANEL,Node=101].MOD:1:0:1",
                                  "HIST.PRES.[NORM,PANEL,Node=101].MOD:1:0:2"})
                EXPECT_NE(names.find(std::string(d) + " "), std::string::npos) << d << "\n" << names;
            auto att = [&](const std::string& key)
            {
                auto it = t->atts.find(key);
                return it == t->atts.end() ? std::string("-") : it->second;
            };
            EXPECT_EQ(att("HIST.POWER.[ACOUSTIC,Set=3].T:1|Description"),
                      "RADIATED POWER OF THE HULL                      ");
            EXPECT_EQ(att("HIST.PRES.[NORM,PANEL,Node=101].MOD:1:0:1|PanelName"), "PANA    ");
            EXPECT_EQ(att("HIST.PRES.[NORM,PANEL,Node=101].MOD:1:0:2|PanelName"), "PANB    ");
            // each balance dataset holds its own line at grid 1 alone
            auto first = [&](const char* d)
            {
                auto it = t->values.find(d);
                return it == t->values.end() || it->second.empty() ? -1.0f : it->second[0];
            };
            EXPECT_EQ(first("R.[GPF].N:1:1"), 20.0f);
            EXPECT_EQ(first("XF.[GPF].N:1:1"), 30.0f);
            // the "0   " entry is no panel: two panels, two pairs
            auto pres = t->values.find("PRES.[ABS,MODAL,Node=101].PNL:1:1");
            ASSERT_NE(pres, t->values.end());
            EXPECT_EQ(pres->second, (std::vector<float>{1.5f, -0.5f, 2.5f, 0.25f}));
            // the panel index read back holds the names as the file does,
            // and the panel contributions name that index
            EXPECT_EQ(att("PRES.[ABS,MODAL,Node=101].PNL:1:1|Link.Index"), "INDX.PANEL.T:1");
            ASSERT_EQ(t->panels.size(), 4u);
            EXPECT_EQ(std::string((const char*)t->panels.data(), 16), "PANA    PANB    ");
        }
        EXPECT_EQ(wide.panels, narrow.panels);
    }
}

} // namespace test_vdm_nasop2titles
