// The data interfaces' and the solver reader's virtual operations keep the
// slots their tables number: the read-files queries (the files a source
// reads, the names its family would take) live in a base of their own, so
// that they move none of the interface's operations and none the XJF
// interface adds after them.
// A slot is read from the pointer to the member as the Itanium C++ ABI
// (GCC and clang on Linux) encodes a virtual one.
#include "XJODataInterface.h"
#include "XJOFEMInterface.h"
#include "XJOFEMReader.h"
#include "XJOXJFInterface.h"
#include "XJOXJFInterfaceCorvex6.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace test_data_interface_slots
{

// The virtual table slot of a pointer to a virtual member function, -1 for
// a function that is not virtual.
template <class Member> long SlotOf(Member member)
{
    static_assert(sizeof(Member) == 2 * sizeof(void*), "an Itanium pointer to member function");
    struct
    {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } raw;
    std::memcpy(&raw, &member, sizeof raw);
#if defined(__aarch64__) || defined(__arm__)
    if ((raw.adj & 1) == 0)
        return -1;
    return long(raw.ptr / sizeof(void*));
#else
    if ((raw.ptr & 1) == 0)
        return -1;
    return long((raw.ptr - 1) / sizeof(void*));
#endif
}

struct Slot
{
    const char* name;
    long slot;
    long expected;
};

void ExpectSlots(const Slot* slots, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(slots[i].slot, slots[i].expected) << slots[i].name;
}

TEST(DataInterfaceSlots, TheInterfacesOperationsKeepTheirNumberedSlots)
{
    typedef const XJResultTransform& (XJDataInterface::*ConstTransform)() const;
    typedef XJResultTransform& (XJDataInterface::*Transform)();
    const Slot slots[] = {
        {"GetInterfaceInfo", SlotOf(&XJDataInterface::GetInterfaceInfo), 4},
        {"CreateInstance", SlotOf(&XJDataInterface::CreateInstance), 6},
        {"Open", SlotOf(&XJDataInterface::Open), 7},
        {"Close", SlotOf(&XJDataInterface::Close), 9},
        {"GetMetaData", SlotOf(&XJDataInterface::GetMetaData), 12},
        {"GetGeometry", SlotOf(&XJDataInterface::GetGeometry), 13},
        {"GetSets", SlotOf(&XJDataInterface::GetSets), 14},
        {"Query", SlotOf(&XJDataInterface::Query), 21},
        {"GetProperties", SlotOf(&XJDataInterface::GetProperties), 25},
        {"GetParticleTrace", SlotOf(&XJDataInterface::GetParticleTrace), 30},
        {"GetNumPlots", SlotOf(&XJDataInterface::GetNumPlots), 31},
        {"GetPlotValues", SlotOf(&XJDataInterface::GetPlotValues), 40},
        {"GetResultTransform const",
         SlotOf(static_cast<ConstTransform>(&XJDataInterface::GetResultTransform)), 41},
        {"GetResultTransform", SlotOf(static_cast<Transform>(&XJDataInterface::GetResultTransform)),
         42},
        // The solver readers' interface overrides in the same slots.
        {"FEM GetGeometry", SlotOf(&XJDataFEMInterface::GetGeometry), 13},
        {"FEM Query", SlotOf(&XJDataFEMInterface::Query), 21},
    };
    ExpectSlots(slots, sizeof slots / sizeof slots[0]);
}

TEST(DataInterfaceSlots, TheXJFInterfaceAddsItsOperationsFromSlot43)
{
    const Slot slots[] = {
        {"GetGeometryInfo", SlotOf(&XJDataXJFInterface::GetGeometryInfo), 43},
        {"GetScalarResultInfo", SlotOf(&XJDataXJFInterface::GetScalarResultInfo), 44},
        {"GetVectorResultInfo", SlotOf(&XJDataXJFInterface::GetVectorResultInfo), 45},
        {"GetDisplacementInfo", SlotOf(&XJDataXJFInterface::GetDisplacementInfo), 46},
        {"GetStateInfo", SlotOf(&XJDataXJFInterface::GetStateInfo), 50},
        {"GetResultSectionInfo", SlotOf(&XJDataXJFInterface::GetResultSectionInfo), 51},
        {"GetSetInfo", SlotOf(&XJDataXJFInterface::GetSetInfo), 52},
        // The application's XJF interface replaces two of them in place.
        {"Corvex6 GetProperties", SlotOf(&XJAUInterfaceXJFCorvex6::GetProperties), 25},
        {"Corvex6 GetDisplacementInfo", SlotOf(&XJAUInterfaceXJFCorvex6::GetDisplacementInfo), 46},
    };
    ExpectSlots(slots, sizeof slots / sizeof slots[0]);
}

// The solver reader's operations at the slots its table numbers; what was
// added since (the warning, the read-files queries) comes after them.
TEST(DataInterfaceSlots, TheReadersOperationsKeepTheirNumberedSlots)
{
    const Slot slots[] = {
        {"CreateInstance", SlotOf(&XJFEMReader::CreateInstance), 2},
        {"IsKnownDatabaseType", SlotOf(&XJFEMReader::IsKnownDatabaseType), 3},
        {"GetReaderInfo", SlotOf(&XJFEMReader::GetReaderInfo), 4},
        {"Init", SlotOf(&XJFEMReader::Init), 5},
        {"InitWithFileType", SlotOf(&XJFEMReader::InitWithFileType), 6},
        {"Close", SlotOf(&XJFEMReader::Close), 7},
        {"GetMetaData", SlotOf(&XJFEMReader::GetMetaData), 8},
        {"GetGeometry", SlotOf(&XJFEMReader::GetGeometry), 9},
        {"GetResults", SlotOf(&XJFEMReader::GetResults), 10},
        {"GetDisplacements", SlotOf(&XJFEMReader::GetDisplacements), 11},
        {"GetVisibility", SlotOf(&XJFEMReader::GetVisibility), 12},
        {"GetTransformations", SlotOf(&XJFEMReader::GetTransformations), 13},
        {"GetSet", SlotOf(&XJFEMReader::GetSet), 14},
        {"QueryResult", SlotOf(&XJFEMReader::QueryResult), 15},
        {"GetProperties", SlotOf(&XJFEMReader::GetProperties), 16},
        {"PostInfoMessage", SlotOf(&XJFEMReader::PostInfoMessage), 17},
        {"PostDebugMessage", SlotOf(&XJFEMReader::PostDebugMessage), 18},
        {"GetReaderLevel", SlotOf(&XJFEMReader::GetReaderLevel), 19},
        {"PostWarningMessage", SlotOf(&XJFEMReader::PostWarningMessage), 20},
    };
    ExpectSlots(slots, sizeof slots / sizeof slots[0]);
}

// The queries are answered all the same through the interface, from the
// slots of their own base; a reader answers them after its numbered
// operations.
TEST(DataInterfaceSlots, TheReadFilesQueriesLieOutsideTheNumberedSlots)
{
    typedef bool (XJDataReadFiles::*ReadFiles)(XJStringArray*) const;
    typedef bool (XJDataReadFiles::*TakesName)(const XJString&) const;
    EXPECT_EQ(SlotOf(static_cast<ReadFiles>(&XJDataInterface::GetReadFileNames)), 0);
    EXPECT_EQ(SlotOf(static_cast<TakesName>(&XJDataInterface::IsFamilyMemberName)), 1);
    EXPECT_EQ(SlotOf(&XJFEMReader::GetProperties), 16);
    EXPECT_GT(SlotOf(&XJFEMReader::GetReadFileNames), 19);
    EXPECT_EQ(SlotOf(&XJFEMReader::IsFamilyMemberName), SlotOf(&XJFEMReader::GetReadFileNames) + 1);

    // A plain interface answers them with the base's refusal.
    XJDataXJFInterface xjf(nullptr);
    XJDataInterface& source = xjf;
    XJStringArray names;
    EXPECT_FALSE(source.GetReadFileNames(&names));
    EXPECT_EQ(names.GetNumItems(), 0);
    EXPECT_FALSE(source.IsFamilyMemberName(XJString("/any/d3plot02")));
}

} // namespace test_data_interface_slots
