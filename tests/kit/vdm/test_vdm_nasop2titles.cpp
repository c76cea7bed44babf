// Title, subtitle and label of OUTPUT2 result tables, and the step marker of
// the label, in every word size and byte order: the real file of 8-byte
// words and files made here for the layouts it does not show.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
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

} // namespace test_vdm_nasop2titles
