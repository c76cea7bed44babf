// A note's position is found in the note's own case: with the active view
// showing another model (the property pane edits a note of any case), a node
// given by its id is the node of the note's model, not one of the model on
// show, which may lack it or hold another node of that id.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGObjectClass.h"
#include "NGPOAnnotation.h"
#include "NGPropVal.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOAnnotations.h"
#include "XJOFrame.h"
#include "XJOPart.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_annotation_own_case
{
// One hexahedron of nodes 1 to 8, in one state.
const char* const kHex = "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n"
                         "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"
                         "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Hex\"\n%NO_ID\n%MAP_NODE_IDS\n"
                         "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n"
                         "\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n"
                         "%ELEMENTS\n1\n"
                         "\n*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n"
                         "%REF_VALUE 1\n%REF_TIME\n\n";

class AnnotationOwnCase : public app_test_env::CommandTest
{
};
} // namespace test_annotation_own_case

using namespace test_annotation_own_case;

TEST_F(AnnotationOwnCase, ANodeIsFoundInTheNotesModelWhileTheViewShowsAnother)
{
    corvex_test::TempFolder folder("annotation_own_case");
    std::ofstream(folder.Path("hex.xjf"), std::ios::binary) << kHex;
    NGViewCase* plate = OpenPlate();
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(Run("annotation new N, note"), 256u) << Messages();
    NGObjectClass* notes = plate->GetObjectClassManager()->FindByType(128);
    ASSERT_NE(notes, nullptr);
    const int at = notes->FindObjectIndexByName("N");
    auto* note = at < 0 ? nullptr : dynamic_cast<NGPOAnnotation*>(notes->GetPropertiesObject(at));
    ASSERT_NE(note, nullptr);
    const XJIdQuad platePart = NGGetActiveView()->GetCurrentFrame()->GetPart(0)->GetPartIdentity();

    // the active view now shows the hexahedron, which has no node 36
    ASSERT_EQ(Run("database add \"" + folder.Path("hex.xjf") + "\""), 256u) << Messages();
    ASSERT_LT(Run("case new \"Case B\""), 512u) << Messages();
    ASSERT_LT(Run("case select \"Case B\""), 512u) << Messages();
    ASSERT_EQ(Run("case database \"hex.xjf\""), 256u) << Messages();
    ASSERT_LT(Run("view case \"Case B\""), 512u) << Messages();
    ASSERT_NE(static_cast<NGView*>(NGGetActiveView())->GetViewCase(), plate);

    // node 36 by its id, as the pane applies it
    const int index = note->FindValueIndex(305);
    auto* spec = dynamic_cast<NGPropValItemSpec*>(note->GetValue(index));
    ASSERT_NE(spec, nullptr);
    spec->SetItemType(NGPropValItemSpec::kNode);
    spec->SetItem(-1, 36, true, XJPartItem());
    int status = 0;
    EXPECT_TRUE(note->ApplyValue(index, &status, nullptr)) << Messages();
    EXPECT_EQ(Messages().find("Item not found."), std::string::npos) << Messages();
    const XJAnnotationAnchor& anchor =
        dynamic_cast<XJAnnotationNote*>(note->GetAnnotation())->GetAnchor();
    EXPECT_EQ(anchor.GetType(), 1);
    EXPECT_EQ(static_cast<const XJIdQuad&>(anchor.GetItem()), platePart);
    // the plate lists node 36 last of its 36
    EXPECT_EQ(anchor.GetItem().itemIndex, 35);
}
