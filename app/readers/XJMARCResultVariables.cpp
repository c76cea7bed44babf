/*
 * Translates post codes into display names and record layouts, and keeps a list of result
 * variables without duplicates. GetName on a variable prefers its own label and otherwise goes to
 * the nodal or element naming, depending on location. XJMARCNodalLayout supplies the codes of one
 * analysis type, and XJMARCCountNodalValues walks them to find the number of values and where one
 * code starts. In the list, m_items holds the entries in order of adding and m_index maps their
 * four-part key to the position, so the two must change together.
 */
#include "XJMARCResultVariables.h"

#include <new>

namespace
{
// Slot 0 is a filler so that the post code is the index. The numbering differs from the plain
// table below: code 2 is a rotation here and external forces there, so a code means nothing
// without knowing which layout it came from.
const char* const kXJMARCNodalNamesMarked[41] = {
    nullptr,
    "Displacement", "Rotation", "External Force", "External Moment", "Reaction Force",
    "Reaction Moment", "Fluid Velocity", "Fluid Pressure", "External Fluid Force",
    "Reaction Fluid Force", "Sound Pressure", "External Sound Source", "Readction Sound Source",
    "Temperature", "External Heat Flux", "Reaction Heat Flux", "Electric Potential",
    "External Electric Charge", "Reaction Electric Charge", "Magnetic Potential",
    "External Electric Current", "Reaction Electric Current", "Pore Pressure",
    "External Mass Flux", "Reaction Mass Flux", "Bearing Pressure", "Bearing Force", "Velocity",
    "Rotational Velocity", "Acceleration", "Rotational Acceleration", "Modal Mass",
    "Rotational Modal Mass", "Contact Normal Stress", "Contact Normal Force",
    "Contact Friction Stress", "Contact Friction Force", "Contact Status", "Contact Touched Body",
    "Herrmann Variable"};

// Indexed directly by post code as well, with codes 1 to 29 in use.
const char* const kXJMARCNodalNamesPlain[30] = {
    nullptr,
    "Displacements", "External Applied Forces", "Reaction Forces", "Velocities", "Accelerations",
    "Fluxes", "Nodal Voltage", "Imaginary Part of Complex Displacements",
    "Real Part of Complex Displacements", "Imaginary Part of Complex External Forces",
    "Real Part of Complex External Forces", "Imaginary Part of Complex Reactions",
    "Real Part of Complex Reactions", "Mass Fluxes", "Temperatures", "Force in X-Direction",
    "Force in Y-Direction", "Force in Z-Direction", "Pressure", "Modal Mass", "Magnetic Potential",
    "Current", "Electric Potential", "Charge", "Acoustic Source", "Pore Pressure",
    "Friction Force", "Externally Applied Flux", "Reaction Force in Fluid"};

// Element names: a range of base codes, the text and what the component
// number is (base minus the offset); offset -1: the text has no number.
struct XJMARCElementName
{
    // Both ends belong to the range.
    int first, last;
    const char* text;
    int offset;
};

// The ranges do not overlap, so the order of the rows does not matter. A row whose offset is not
// negative needs one %d in its text. The first row has offset 0 because its codes are the
// component numbers themselves, which is why -1 marks a text without a number.
const XJMARCElementName kXJMARCElementNames[] = {
    {1, 6, "Strain component %d", 0},
    {7, 7, "Equivalent plastic strain", -1},
    {27, 27, "Equivalent plastic strain", -1},
    {8, 8, "Equivalent creep strain", -1},
    {37, 37, "Equivalent creep strain", -1},
    {9, 9, "Total temperature", -1},
    {180, 180, "Total temperature", -1},
    {10, 10, "Increment of total temperature", -1},
    {11, 16, "Stress component %d", 10},
    {17, 17, "Equivalent von Mises stress", -1},
    {18, 18, "Mean normal stress", -1},
    {19, 19, "User selected variable", -1},
    {20, 20, "Thickness of element", -1},
    {21, 26, "Total plastic strain component %d", 20},
    {28, 28, "Plastic strain rate", -1},
    {29, 29, "Total value of second state variable", -1},
    {31, 36, "Creep strain component %d", 30},
    {38, 38, "Total swelling strain", -1},
    {39, 39, "Total value of third state variable", -1},
    {41, 46, "Cauchy stress component %d", 40},
    {47, 47, "Equivalent Cauchy stress", -1},
    {48, 48, "Strain energy density", -1},
    {49, 49, "Thickness strain for plane stress", -1},
    {51, 56, "Harmonic stress real component %d", 50},
    {57, 57, "Equivalent real harmonic stress", -1},
    {58, 58, "Elastic strain energy density", -1},
    {59, 59, "Equivalent stress/yield stress", -1},
    {61, 66, "Harmonic stress imaginary component %d", 60},
    {67, 67, "Equivalent imaginary harmonic stress", -1},
    {68, 68, "Plastic strain energy density", -1},
    {71, 76, "Thermal strain component %d", 70},
    {78, 78, "Volume", -1},
    {81, 86, "Cracking strain component %d", 80},
    {87, 87, "Voltage", -1},
    {88, 88, "Current", -1},
    {89, 89, "Heat generated", -1},
    {91, 103, "Failure index %d", 90},
    {108, 109, "Interlaminar shear for thick composite elements %d", 107},
    {111, 116, "Stress in preferred coord syst component %d", 110},
    {121, 126, "Elastic strain component %d", 120},
    {127, 127, "Equivalent elastic strain", -1},
    {130, 130, "Electric potential", -1},
    {131, 133, "Electric field intensity component %d", 130},
    {134, 136, "Electric displacement component %d", 133},
    {137, 139, "Lorentz force component %d", 136},
    {140, 140, "Magnetic potential", -1},
    {141, 143, "Magnetic induction component %d", 140},
    {144, 146, "Magnetic field intensity component %d", 143},
    {147, 149, "Current density component %d", 146},
    {151, 153, "Electric field intensity imaginary component %d", 150},
    {154, 156, "Electric displacement imaginary component %d", 153},
    {157, 159, "Lorentz force imaginary component %d", 156},
    {161, 163, "Magnetic induction imaginary component %d", 160},
    {164, 166, "Magnetic field intensity imaginary component %d", 163},
    {167, 169, "Current density component %d", 166},
    {171, 171, "Porosity", -1},
    {172, 172, "Void ratio", -1},
    {173, 173, "Pore pressure", -1},
    {174, 174, "Preconsolidation pressure", -1},
    {175, 175, "Equivalent viscoplastic strain rate", -1},
    {176, 176, "Relative density", -1},
    {177, 177, "Void volume fraction", -1},
    {181, 183, "Temperature gradient T component %d", 180},
    {184, 186, "Flux component %d", 183},
    {190, 190, "Pressure", -1},
    {191, 193, "Pressure gradient component %d", 190},
    {194, 196, "Mass flux vector component %d", 193},
};

// One name for each step of ten from base code 301 on; the last digit of the code picks the
// component from the table below.
const char* const kXJMARCTensorNames[17] = {
    "Total strains", "Stress", "Plastic strain", "Creep strain", "Cauchy stress",
    "Real harmonic stress", "Imaginary harmonic stress", "Thermal strain", "Cracking strain",
    "Stresses in preferred dir", "Elastic strain", "Stress in global coord sys",
    "Elastic strain in global coord sys", "Plastic strain in global coord sys",
    "Creep strain in global coord sys", "Velocity strains", "Total strain in preferred dir"};

const char* const kXJMARCTensorComponents[7] = {nullptr, "11", "22", "33", "12", "23", "31"};

// Record layouts of the plain layout by analysis type 1..74.
struct XJMARCLayout
{
    // Number of entries of codes in use; the rest are zero and carry no meaning.
    int n;
    int codes[10];
};

// Row number equals analysis type, with row 0 as filler, so a row inserted or removed in the
// middle shifts the types after it. The order of codes within a row is the order of the values in
// the record. A code of -1 holds a place but adds no values when they are counted.
const XJMARCLayout kXJMARCLayouts[75] = {
    {0, {}},
    {2, {1, 2}}, {3, {1, 2, 3}}, {4, {1, 4, 5, 2}}, {5, {1, 4, 5, 2, 3}}, {3, {1, 2, 4}},
    {4, {1, 2, 4, 3}}, {1, {15}}, {2, {15, 6}}, {2, {15, 7}}, {3, {15, 7, 6}},
    {1, {1}}, {2, {1, 3}}, {4, {-1, -1, -1, -1}}, {5, {-1, -1, -1, -1, -1}}, {2, {9, 8}},
    {4, {9, 8, 13, 12}}, {4, {-1, -1, -1, -1}}, {6, {-1, -1, -1, -1, -1, -1}}, {3, {1, 2, 15}},
    {5, {1, 2, 15, 3, 6}}, {5, {1, 4, 5, 2, 15}}, {7, {1, 4, 5, 2, 15, 3, 6}}, {4, {1, 2, 15, 7}},
    {6, {1, 2, 15, 7, 3, 6}}, {6, {1, 4, 5, 2, 15, 7}},
    {8, {1, 4, 5, 2, 15, 7, 3, 6}}, {2, {1, 20}}, {1, {1}}, {5, {19, 16, 17, 18, 14}}, {2, {1, 3}},
    {2, {1, 20}}, {3, {1, 20, 3}}, {3, {-1, -1, -1}}, {4, {-1, -1, -1, -1}}, {3, {-1, -1, -1}},
    {4, {-1, -1, -1, -1}}, {1, {2}}, {0, {}}, {1, {1}}, {2, {1, 3}},
    {4, {1, 2, 15, 4}}, {6, {1, 4, 15, 4, 3, 6}}, {2, {23, 24}}, {0, {}}, {2, {21, 22}},
    {0, {}}, {2, {19, 25}}, {2, {21, 22}}, {4, {8, 9, 10, 11}}, {1, {26}},
    {3, {1, 2, 3}}, {5, {1, 4, 2, 3, 27}}, {7, {1, 4, 2, 15, 3, 6, 27}}, {4, {1, 2, 3, 27}},
    {6, {1, 4, 5, 2, 6, 27}}, {5, {1, 2, 4, 3, 27}}, {6, {1, 2, 15, 3, 6, 27}},
    {8, {1, 4, 5, 2, 15, 3, 6, 27}}, {7, {1, 2, 15, 4, 3, 6, 27}}, {3, {-1, -1, -1}},
    {3, {-1, -1, -1}}, {3, {-1, -1, -1}}, {4, {4, 19, 2, 6}}, {3, {4, 2, 3}},
    {7, {4, 19, 15, 2, 28, 3, 6}}, {6, {4, 15, 2, 28, 3, 6}}, {6, {4, 19, 15, 2, 28, 3}},
    {5, {4, 15, 2, 28, 3}}, {6, {1, 4, 19, 2, 3, 29}}, {5, {1, 4, 2, 3, 29}},
    {9, {1, 4, 19, 15, 2, 28, 3, 29, 6}}, {8, {1, 4, 15, 2, 28, 3, 29, 6}},
    {8, {1, 4, 19, 15, 2, 28, 6, 29}}, {7, {1, 4, 15, 2, 28, 3, 29}},
};
} // namespace

// Codes outside the table of the chosen layout, 0 and negative ones included, give UNKNOWN, so the
// null filler in slot 0 is never read.
XJString XJMARCNodalVariableName(int postCode, bool blockMarked)
{
    if (blockMarked)
        return (postCode >= 1 && postCode <= 40) ? XJString(kXJMARCNodalNamesMarked[postCode])
                                                 : XJString("UNKNOWN");
    return (postCode >= 1 && postCode <= 29) ? XJString(kXJMARCNodalNamesPlain[postCode])
                                             : XJString("UNKNOWN");
}

// The thousands of the code are the layer and the remainder is the base code. Code 2017 splits
// into layer 2 and base 17 and gives "Equivalent von Mises stress Layer 2".
XJString XJMARCElementVariableName(int postCode)
{
    const int layer = postCode / 1000;
    const int base = postCode % 1000;
    XJString name;
    bool found = false;
    if (base > 0)
    {
        for (const XJMARCElementName& e : kXJMARCElementNames)
            if (base >= e.first && base <= e.last)
            {
                // Base 15 lies in the row 11 to 16 with offset 10 and becomes "Stress component
                // 5".
                name = e.offset < 0 ? XJString(e.text) : XJString::Format(e.text, base - e.offset);
                found = true;
                break;
            }
        const int digit = base % 10;
        // Last digits 0 and 7 to 9 name no component and fall through to the user defined text.
        // The upper limit of 466 keeps the row index at 16, the last of the names.
        if (!found && base >= 301 && base <= 466 && digit >= 1 && digit <= 6)
        {
            // Base 314 has digit 4 and row (314 - 4 - 300) / 10 = 1, which gives "Stress tensor
            // comp 12".
            name = kXJMARCTensorNames[(base - digit - 300) / 10];
            name += " tensor comp ";
            name += kXJMARCTensorComponents[digit];
            found = true;
        }
    }
    // Shows the base without the layer, which is appended next: code 3000 gives "User defined (0)
    // Layer 3".
    if (!found)
        name = XJString::Format("User defined (%d)", base);
    if (layer > 0)
        name += XJString::Format(" Layer %d", layer);
    return name;
}

// Takes the value XJMARCIncrement reads from the last header word; a header still at zero
// therefore reads as "Time".
XJString XJMARCStepTypeName(int type)
{
    static const char* const kNames[] = {"Time", "Frequency", "Buckle factor", "Real harmonic",
                                         "Complex harmonic"};
    if (type >= 0 && type <= 4)
        return kNames[type];
    return "(Unknown step type)";
}

// Decides whether a code takes several values per node or one. As the two numberings differ, the
// flag must match the origin of the code: 14 is a scalar in both, but 34 is a vector in the marked
// list and unknown to the plain one.
bool XJMARCIsVectorNodalCode(int postCode, bool blockMarked)
{
    static const int kMarked[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 27, 28, 29, 30, 31, 34, 35, 36, 37};
    static const int kPlain[] = {1, 2, 3, 4, 5, 27, 28, 29};
    if (blockMarked)
    {
        for (int c : kMarked)
            if (c == postCode)
                return true;
        return false;
    }
    for (int c : kPlain)
        if (c == postCode)
            return true;
    return false;
}

// On false, count and codes are left untouched. A type with an empty row, such as 38, still
// succeeds and gives a count of 0.
bool XJMARCNodalLayout(int analysisType, int& count, int codes[10])
{
    if (analysisType < 1 || analysisType > 74)
        return false;
    const XJMARCLayout& layout = kXJMARCLayouts[analysisType];
    count = layout.n;
    // Unused slots become -1 rather than the zeros of the table, so the caller gets all ten
    // entries set.
    for (int i = 0; i < 10; ++i)
        codes[i] = i < layout.n ? layout.codes[i] : -1;
    return true;
}

// Returns the number of values one node has in the record, where c is the number of values a
// vector takes. Type 19 has codes 1, 2 and 15; with c = 3 that makes 3 + 3 + 1 = 7 values, and
// code 15 starts at offset 6. The offset is optional and stays -1 when the code does not occur.
int XJMARCCountNodalValues(int count, const int codes[10], int c, int postCode, int* offset)
{
    int total = 0;
    if (offset)
        *offset = -1;
    for (int i = 0; i < count && i < 10; ++i)
    {
        if (codes[i] == -1)
            continue;
        // Taken before the code's own values are added, so it counts just those in front. The test
        // for a negative offset keeps the first place when a row lists a code twice, as type 42
        // does with code 4.
        if (offset && *offset < 0 && codes[i] == postCode)
            *offset = total;
        // The layouts use the plain numbering, hence the fixed false.
        total += XJMARCIsVectorNodalCode(codes[i], false) ? c : 1;
    }
    return total;
}

// A label that is not blank replaces the whole name, with no suffix added.
XJString XJMARCResultVariable::GetName(bool blockMarked) const
{
    if (!m_sLabel.IsBlank())
        return m_sLabel;
    if (m_iLocation == kNodal)
    {
        XJString name = XJMARCNodalVariableName(m_iPostCode, blockMarked);
        // Components 0, 1 and 2 become X, Y and Z, and another number adds nothing. A magnitude
        // gets its own suffix, while a scalar keeps the bare name. Remaining kinds show their
        // component number unless it is negative, as it is for the vector entry made by AddVector.
        if (m_iKind == kComponent)
        {
            if (m_iComponent >= 0 && m_iComponent <= 2)
                name += (m_iComponent == 0 ? " X" : m_iComponent == 1 ? " Y" : " Z");
        }
        else if (m_iKind == kMagnitude)
            name += " Magnitude";
        else if (m_iKind != kScalar && m_iComponent >= 0)
            name += XJString::Format(" Comp %d", m_iComponent);
        return name;
    }
    // Element codes already encode the component and layer, so no suffix is needed.
    if (m_iLocation == kElement)
        return XJMARCElementVariableName(m_iPostCode);
    return XJString();
}

// The label is not part of the key: adding the same four values again keeps the first entry and
// its label. The result is true for a duplicate and on lack of memory too, so it does not tell
// whether an entry was made.
bool XJMARCResultList::Add(int postCode, int component, int kind, int location,
                           const XJString* label)
{
    if (Find(postCode, component, kind, location) >= 0)
        return true;
    std::unique_ptr<XJMARCResultVariable> v(new (std::nothrow) XJMARCResultVariable);
    if (!v)
        return true;
    // Ids start at 1 and follow the last entry, so they ascend in list order.
    v->m_iId = m_items.empty() ? 1 : m_items.back()->m_iId + 1;
    v->m_iPostCode = postCode;
    v->m_iComponent = component;
    v->m_iKind = kind;
    v->m_iLocation = location;
    if (label)
        v->m_sLabel = *label;
    try
    {
        // The size before the append is the position the new entry is about to get. The key fields
        // need the same order here as in Find.
        m_index.emplace(Key{postCode, component, kind, location}, static_cast<int>(m_items.size()));
        m_items.push_back(std::move(v));
    }
    catch (const std::bad_alloc&)
    {
        // Short of memory the entry is left out, as when it cannot be made.
        m_index.erase(Key{postCode, component, kind, location});
    }
    return true;
}

// Shares its key with component 0 of AddComponents, so calling both for one code does not store
// that entry twice.
bool XJMARCResultList::AddScalar(int postCode)
{
    return Add(postCode, 0, XJMARCResultVariable::kScalar, XJMARCResultVariable::kNodal);
}

// Entries are stored as scalars with component numbers 0 to n - 1, not as parts of a vector. With
// n of 0 or less nothing is added.
bool XJMARCResultList::AddComponents(int postCode, int n)
{
    for (int i = 0; i < n; ++i)
        Add(postCode, i, XJMARCResultVariable::kScalar, XJMARCResultVariable::kNodal);
    return true;
}

// All n entries share the one label, and the component number tells them apart in the index.
bool XJMARCResultList::AddElementVariable(int postCode, int n, const XJString& label)
{
    for (int i = 0; i < n; ++i)
        Add(postCode, i, XJMARCResultVariable::kScalar, XJMARCResultVariable::kElement, &label);
    return true;
}

// Adds the vector, its components and its magnitude in that order. In an empty list with n = 3 the
// vector gets id 1, the components 2 to 4 and the magnitude 5. Vector and magnitude both use
// component -1 and differ by kind.
bool XJMARCResultList::AddVector(int postCode, int n)
{
    // A vector already present ends the call, so a later call with a larger n does not add further
    // components behind the magnitude.
    if (Find(postCode, -1, XJMARCResultVariable::kVector, XJMARCResultVariable::kNodal) >= 0)
        return true;
    Add(postCode, -1, XJMARCResultVariable::kVector, XJMARCResultVariable::kNodal);
    for (int i = 0; i < n; ++i)
        Add(postCode, i, XJMARCResultVariable::kComponent, XJMARCResultVariable::kNodal);
    Add(postCode, -1, XJMARCResultVariable::kMagnitude, XJMARCResultVariable::kNodal);
    return true;
}

// Searches by the id given in Add, which is not the position that Find returns. The list keeps
// ownership of the result.
const XJMARCResultVariable* XJMARCResultList::FindById(int id) const
{
    for (const auto& v : m_items)
        if (v->m_iId == id)
            return v.get();
    return nullptr;
}

// Gives the position in m_items, or -1 when no entry has all four values.
int XJMARCResultList::Find(int postCode, int component, int kind, int location) const
{
    const auto at = m_index.find(Key{postCode, component, kind, location});
    return at == m_index.end() ? -1 : at->second;
}
