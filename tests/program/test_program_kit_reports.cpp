// A deck the kit opens although it reported lines on the way (a set member
// that names no node, a load on an instance that does not exist) opens in
// the program too, the kit's lines shown as information; a deck the kit
// refuses stays refused with the kit's reason, file, line and card image.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_program_kit_reports
{
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kTwoNodes = "*NODE\n1,0,0,0\n2,1,0,0\n";
} // namespace test_program_kit_reports

using namespace test_program_kit_reports;

TEST(ProgramKitReports, ADeckOpensOnTheKitsResultAndShowsWhatItReported)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    struct Case
    {
        std::string name;
        std::string deck;
        bool opens;
        std::vector<std::string> said;     // in the output
        std::vector<std::string> exported; // in the exported model
    };
    const std::vector<Case> cases = {
        // A node set member that names nothing: the kit passes the line
        // over; the sets before and after it are read.
        {"member.inp",
         std::string(kTwoNodes) +
             "*ELEMENT,TYPE=T3D2,ELSET=E\n1,1,2\n*NSET,NSET=C\n1\nNOSUCH\n"
             "*ELSET,ELSET=LATER\n1\n",
         true,
         {"INFO: filename:@, line:8\ncard image:NOSUCH"},
         {"%NAME \"E\"", "%NAME \"LATER\""}},
        // A load on an instance the assembly does not hold: the kit reports
        // it and takes the failure back, the load on I1 stays.
        {"instance.inp",
         "*PART,NAME=P\n*NODE\n1,1,0,0\n2,2,0,0\n*ELEMENT,TYPE=T3D2,ELSET=E\n1,1,2\n"
         "*END PART\n*ASSEMBLY,NAME=ASM\n*INSTANCE,NAME=I1,PART=P\n*END INSTANCE\n"
         "*END ASSEMBLY\n*STEP\n*STATIC\n*CLOAD\nNOPE.1,1,5.\nI1.1,2,3.\n*END STEP\n",
         true,
         {"INFO: Instance NOPE not found\nfilename:@, line:15\ncard image:NOPE.1,1,5."},
         {"%NAME \"ASM.I1.E\""}},
        // A gap on a set that does not exist fails the open.
        {"gap.inp",
         std::string(kTwoNodes) +
             "*ELEMENT,TYPE=GAPUNI,ELSET=G\n1,1,2\n*GAP,ELSET=NOPE\n0.5,1,0,0\n",
         false,
         {"Error opening", "\nSet not found, keyword= GAP, set= NOPE\nfilename:@, line:6\n"
                          "card image:*GAP,ELSET=NOPE"},
         {}},
    };
    for (const Case& c : cases)
    {
        corvex_test::TempFolder folder("kit_reports");
        std::ofstream(folder.Path(c.name)) << c.deck;
        std::ofstream(folder.Path("run.pxc"))
            << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" << c.name
            << "\"\ncase database \"" << c.name
            << "\"\nexport datamodelxjf \"model.xjf\", 1, asc\nexit\n";
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
        EXPECT_EQ(run.exitCode, c.opens ? 0 : 1) << c.name << "\n" << run.output;
        for (std::string text : c.said)
        {
            // @ stands for the deck's path.
            const size_t at = text.find('@');
            if (at != std::string::npos)
                text.replace(at, 1, folder.Path(c.name));
            EXPECT_NE(run.output.find(text), std::string::npos) << c.name << ": " << text << "\n"
                                                                << run.output;
        }
        const std::string model = Slurp(folder.Path("model.xjf"));
        EXPECT_EQ(model.empty(), !c.opens) << c.name;
        for (const std::string& text : c.exported)
            EXPECT_NE(model.find(text), std::string::npos) << c.name << ": " << text << "\n"
                                                           << model;
    }
}
