// Which names of part and set objects came from the file: the entry's own
// name and the unique forms the object class makes of it stay with the
// file; every other name was given and is handed on again.
#include <gtest/gtest.h>

#include "NGCaseObjectNames.h"

#include "XJOString.h"

namespace test_case_object_names
{
struct Row
{
    const char* object;
    const char* file;
    bool fromFile;
};
} // namespace test_case_object_names

using namespace test_case_object_names;

TEST(CaseObjectNames, TheFilesNameAndItsUniqueFormsAreTheFilesOnly)
{
    const Row rows[] = {
        {"Plate", "Plate", true},
        {"Plate (2)", "Plate", true},
        {"Plate (17)", "Plate", true},
        // Forms the class never makes: given by the user.
        {"Plate (1)", "Plate", false},
        {"Plate (0)", "Plate", false},
        {"Plate (02)", "Plate", false},
        {"Plate ()", "Plate", false},
        {"Plate (2a)", "Plate", false},
        {"Plate (2", "Plate", false},
        {"Plate(2)", "Plate", false},
        {"plate", "Plate", false},
        {"Base", "Plate", false},
        // A file's name that is itself a unique form of another.
        {"Part (2) (3)", "Part (2)", true},
        {"Part (2)", "Part", true},
        // A part the file names blank: a name given is the user's.
        {"Base", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NGIsNameFromFile(XJString(row.object), XJString(row.file)), row.fromFile)
            << "\"" << row.object << "\" from \"" << row.file << "\"";
}
