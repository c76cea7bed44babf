// A database written as an XJF file in each form and opened again must be
// the database it was written from. Shared by the engine tests and the XJF
// fuzz target, so it uses no test framework: a comparison answers the first
// difference it finds as text, or an empty text when there is none.
#pragma once

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOStringArray.h"
#include "XJOXJFBlockIO.h"
#include "XJOXJFExport.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace XJFRoundTrip
{
// One way of writing the file. The exporter takes binary and compress as its settings, while a
// comparison looks at binary alone, to choose between exact values and text rounding.
struct Form
{
    // A label for the caller; neither the export nor the comparison reads it.
    const char* name;
    bool binary;
    bool compress;
};

// The array is static, so the returned pointer stays valid after the call. Callers index it from 0
// to kNumForms - 1.
inline const Form* Forms()
{
    // Compression appears together with binary; the text form is written uncompressed.
    static const Form forms[3] = {
        {"text", false, false}, {"binary", true, false}, {"compressed", true, true}};
    return forms;
}
// Must equal the length of the array in Forms(), since a bare pointer carries no length.
const int kNumForms = 3;

// Builds a message with printf rules. The format is a parameter here, so the compiler may not
// check the arguments against it: each must match its specifier, and a std::string cannot be
// passed for %s.
template <class... Args> std::string Format(const char* format, Args... args)
{
    // A longer message is cut to 511 characters; snprintf still ends it with a zero, so the
    // conversion to std::string stays within the buffer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Fetches the error an exporter or manager holds and returns its description as a std::string of
// its own, usable after the local XJError is gone.
inline std::string ErrorText(XJErrorBase& object)
{
    XJError error;
    object.GetError(error, false);
    return ~error.GetDescription(false, -1);
}

// Turns result descriptions into the keys a load request needs. Keys are appended, so what out
// already holds stays.
inline void AddResults(const XJDataResultInfoINPArray& infos, XJResultIDArray& out)
{
    for (int i = 0; i < infos.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = infos[i];
        if (!info)
            continue;
        // A result without sections gets one key with section -1. A result 5 with sections 1 and 2
        // gives the keys (5, 1) and (5, 2) from the loop below, and none with -1.
        if (info->m_aiResultSectionIDs.GetNumItems() == 0)
            out.Add(XJResultID(info->m_iID, -1));
        for (int s = 0; s < info->m_aiResultSectionIDs.GetNumItems(); ++s)
            out.Add(XJResultID(info->m_iID, info->m_aiResultSectionIDs[s]));
    }
}

// Every leaf state with every scalar, vector and displacement result and
// every transformation, then every set, stopping at the first that fails:
// for tests whose model must load whole.
inline bool LoadAllOrFail(XJDatabase& db)
{
    const XJDatabaseMetaData* meta = db.GetMetaData();
    if (!meta)
        return false;
    XJIntArray states;
    meta->GetStateIDs(&states);
    XJResultIDArray scalars;
    XJResultIDArray vectors;
    meta->GetScalarResultKeys(scalars);
    meta->GetVectorResultKeys(vectors);
    XJIntArray displacements;
    meta->GetDisplacementResultIDs(&displacements);
    XJIntArray transformations;
    meta->GetTransformationIDs(&transformations);
    // The request holds pointers to the local arrays above, so they must stay alive and filled
    // until AddStates has returned.
    XJDataStateLoadSpec request;
    request.m_pTransformationIDs = &transformations;
    request.m_pScalarResultIDs = &scalars;
    request.m_pVectorResultIDs = &vectors;
    request.m_pDisplacementIDs = &displacements;
    XJIntArray leaves;
    for (int i = 0; i < states.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo.FindByID(states[i]);
        // A group is left out, as it is no leaf. An ID without a description counts as a leaf, so
        // the load gets to judge it.
        if (!info || !info->m_bGroup)
            leaves.Add(states[i]);
    }
    // All leaves go in one call, so a single false answers for the whole model. LoadEverything
    // loads them one by one instead, to keep going after a failure.
    if (!db.AddStates(leaves, request, false, nullptr))
        return false;
    XJIntArray sets;
    meta->GetSetIDs(&sets);
    // A model without sets counts as loaded, and AddSets is not called with an empty list.
    return sets.GetNumItems() == 0 || db.AddSets(sets);
}

// Every state with every scalar, vector and displacement result and every
// transformation, then every set; a state or set that fails says nothing
// about the next one.
inline void LoadEverything(XJDatabase& db)
{
    const XJDatabaseMetaData* meta = db.GetMetaData();
    if (!meta)
        return;
    XJResultIDArray scalars;
    XJResultIDArray vectors;
    XJIntArray displacements;
    XJIntArray transformations;
    XJIntArray sets;
    AddResults(meta->m_apScalarInfo, scalars);
    AddResults(meta->m_apVectorInfo, vectors);
    meta->GetDisplacementResultIDs(&displacements);
    meta->GetTransformationIDs(&transformations);
    meta->GetSetIDs(&sets);
    // As in LoadAllOrFail, the request points at the local arrays, which have to outlive the loop
    // below.
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    request.m_pVectorResultIDs = &vectors;
    request.m_pDisplacementIDs = &displacements;
    request.m_pTransformationIDs = &transformations;
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (!info || info->m_bGroup)
            continue;
        // The result is dropped on purpose and the error cleared, so a damaged state leaves no
        // error behind when the next one is loaded. What did load remains for the caller to look
        // at.
        db.AddState(info->m_iID, request, false, nullptr);
        db.ClearError();
    }
    for (int i = 0; i < sets.GetNumItems(); ++i)
    {
        // A list of one set for each call keeps a failing set from taking the others with it.
        XJIntArray one;
        one.Add(sets[i]);
        db.AddSets(one);
        db.ClearError();
    }
}

// ---------------------------------------------------------------------------
// Comparison

class Comparer
{
  public:
    // Keeps references to both databases, so they must outlive the comparer. The compressed form
    // has binary set and is therefore compared exactly, like plain binary.
    Comparer(XJDatabase& original, XJDatabase& copy, const Form& form)
        : a(original), b(copy), text(!form.binary)
    {
    }

    // The checks run in order and stop at the first that answers false. The value of the chain is
    // dropped because Differ has already stored the text that is returned.
    std::string Run()
    {
        CompareStates() && CompareResultInfos() && CompareSets();
        return difference;
    }

  private:
    // Records a difference and returns false, so a check can end with "return Differ(...)". The
    // first text wins: when SameName has named both strings, the broader message its caller adds
    // afterwards changes nothing.
    bool Differ(const std::string& what)
    {
        if (difference.empty())
            difference = what;
        return false;
    }

    // Values above 2.99e38 count as undefined, positive infinity included. A NaN would also pass
    // the negated comparison, so it is excluded by name; Close treats it as a value of its own.
    static bool Undefined(float v) { return !(v <= 2.99e38f) && !std::isnan(v); }

    // Text carries "%g": six significant digits.
    bool Close(float x, float y) const
    {
        // Equal values, two NaNs, or two undefined values agree in every form, even if the
        // undefined ones differ in their bits. NaN needs its own test because it is not equal to
        // itself.
        if (x == y || (std::isnan(x) && std::isnan(y)) || (Undefined(x) && Undefined(y)))
            return true;
        // Binary carries the float itself, so anything short of the matches above is a difference.
        if (!text)
            return false;
        // Without this, an infinity against a finite number would pass below: the difference and
        // the tolerance would both be infinite.
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        const double dx = x;
        const double dy = y;
        // The tolerance is relative, with a tiny floor for values near zero. 1234567 goes out as
        // 1.23457e+06 and reads back as 1234570: the difference is 3, the tolerance about 12.3, so
        // they agree.
        return std::fabs(dx - dy) <= 1e-5 * std::max(std::fabs(dx), std::fabs(dy)) + 1e-35;
    }

    bool CloseVector(const XJVector& x, const XJVector& y) const
    {
        return Close(x.x, y.x) && Close(x.y, y.y) && Close(x.z, y.z);
    }

    // A name as the form can carry it: text names go out line-safe, binary
    // names in an 80-byte field whose reader trims white space.
    static std::string Trimmed(std::string s)
    {
        const char* blanks = " \t\r\n";
        const size_t first = s.find_first_not_of(blanks);
        // A name of blanks alone becomes empty. Without this return, substr would throw, because
        // npos lies beyond the end.
        if (first == std::string::npos)
            return std::string();
        // For "  ab " the first kept character is at 2 and the last at 3, so two characters are
        // taken.
        return s.substr(first, s.find_last_not_of(blanks) - first + 1);
    }

    // Predicts what the file will hold for a name, so that a change the form makes by design is
    // not reported as a loss.
    std::string Written(const XJString& name) const
    {
        if (text)
            return ~XJFBlockIO::TextSafeName(name);
        std::string s = ~name;
        // The cut comes before the trimming, because leading blanks use up room in the field: two
        // blanks and 80 letters leave 77 letters, where trimming first would leave 79.
        if (s.size() > 79)
            s.resize(79);
        return Trimmed(s);
    }

    bool SameName(const XJString& x, const XJString& y, const char* what)
    {
        // A text name must come back exactly as predicted. For binary the copy's name is trimmed
        // too, so blanks at its ends do not matter.
        if (Written(x) != (text ? std::string(~y) : Trimmed(~y)))
            return Differ(Format("%s name \"%s\" reads back as \"%s\"", what, ~x, ~y));
        return true;
    }

    // Counts part slots, filled or not, so a geometry whose slots are all empty still has parts
    // here and goes on to CompareModel.
    static bool HasParts(const XJDataState& state)
    {
        for (int m = 0; m < state.GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* model = state.GetFEMModel(m);
            if (model && model->GetGeometry() && model->GetGeometry()->GetNumParts() > 0)
                return true;
        }
        return false;
    }

    // States are paired by position, so the copy must hold them in the same order. The equal count
    // checked first lets one index serve both databases.
    bool CompareStates()
    {
        if (a.GetNumStates() != b.GetNumStates())
            return Differ(Format("%d states read back as %d", a.GetNumStates(), b.GetNumStates()));
        const XJDatabaseMetaData* ma = a.GetMetaData();
        const XJDatabaseMetaData* mb = b.GetMetaData();
        for (int s = 0; s < a.GetNumStates(); ++s)
        {
            const XJDataState* sa = a.GetState(s);
            const XJDataState* sb = b.GetState(s);
            // A negative ID is a state the file gave no ID; the copy numbers
            // it.
            if (sa->GetID() != sb->GetID() && sa->GetID() >= 0)
                return Differ(Format("state %d reads back as state %d", sa->GetID(), sb->GetID()));
            // Each side is looked up by its own ID, since a state with a negative ID may have a
            // different one in the copy.
            const XJDataStateInfo* ia = ma->m_apStateInfo.FindByID(sa->GetID());
            const XJDataStateInfo* ib = mb->m_apStateInfo.FindByID(sb->GetID());
            // Information that is missing in the original is not demanded of the copy, and
            // information the copy gained is accepted.
            if (ia && !ib)
                return Differ(Format("state %d: information lost", sa->GetID()));
            if (ia && (!SameName(ia->m_sName, ib->m_sName, "state") ||
                       !Close(ia->m_fReferenceValue, ib->m_fReferenceValue)))
                return Differ(Format("state %d: name or value differs", sa->GetID()));
            // A state without parts (its geometry did not load, or has
            // none) has nothing to compare; its copy has no parts either.
            if (!HasParts(*sa))
            {
                if (HasParts(*sb))
                    return Differ(Format("state %d: parts gained", sa->GetID()));
                continue;
            }
            // Checked after the test for parts, so a differing number of models counts only for
            // states that have something to show.
            if (sa->GetNumFEMModels() != sb->GetNumFEMModels())
                return Differ(Format("state %d: %d models read back as %d", sa->GetID(),
                                     sa->GetNumFEMModels(), sb->GetNumFEMModels()));
            for (int m = 0; m < sa->GetNumFEMModels(); ++m)
                if (!CompareModel(sa->GetID(), *sa->GetFEMModel(m), *sb->GetFEMModel(m)))
                    return false;
        }
        return true;
    }

    // The elements a file can carry: an element without a node list is left
    // out of the export.
    static std::vector<int> KeptElements(const XJDataFEMPart* part)
    {
        // Holds original indices in file order, so kept[i] is the original of the copy's element
        // i. With the types quad, unknown, triangle it is {0, 2}, and the copy's element 1 is
        // compared with the original's element 2.
        std::vector<int> kept;
        const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
        const int n = elements ? elements->GetNumElements() : 0;
        for (int e = 0; e < n; ++e)
            if (elements->GetElementType(e) != XJET_Unknown &&
                elements->GetElementType(e) != XJET_NULL)
                kept.push_back(e);
        return kept;
    }

    // Compares one part in order of dependence: identity, name, nodes, face set, elements. The
    // counts are compared before the contents, so the loops can use one index on both sides.
    bool ComparePart(int state, const XJDataFEMGeometry& ga, const XJDataFEMPart* pa,
                     const XJDataFEMPart* pb)
    {
        // CompareModel passes filled slots of the original, so from there this catches a part
        // whose slot in the copy is empty.
        if ((pa == nullptr) != (pb == nullptr))
            return Differ(
                Format("state %d: a part slot reads back %s", state, pa ? "empty" : "filled"));
        if (!pa)
            return true;
        if (pa->GetID() != pb->GetID())
            return Differ(
                Format("state %d: part %d reads back as part %d", state, pa->GetID(), pb->GetID()));
        const XJDatabaseMetaData* ma = a.GetMetaData();
        const XJDatabaseMetaData* mb = b.GetMetaData();
        const XJDataFEMPartInfo* ia = ma->FindPartInfo(XJPartKey(ga.GetID(), pa->GetID()));
        // The key uses the geometry ID the copy's part reports, so the two files need not agree on
        // geometry IDs.
        const XJDataFEMPartInfo* ib = mb->FindPartInfo(XJPartKey(pb->GetGeometryID(), pb->GetID()));
        // Names are compared when both sides describe the part; a description missing on either
        // side is no difference here. SameName has stored the text, so false is enough.
        if (ia && ib && !SameName(ia->GetName(), ib->GetName(), "part"))
            return false;
        const XJNodes* na = pa->GetNodes();
        const XJNodes* nb = pb->GetNodes();
        const int numA = na ? na->GetNumNodes() : 0;
        const int numB = nb ? nb->GetNumNodes() : 0;
        if (numA != numB)
            return Differ(Format("state %d, part %d: %d nodes read back as %d", state, pa->GetID(),
                                 numA, numB));
        // Coordinates may differ by the rounding of the form, but node IDs must match exactly.
        // With numA above zero both node pointers are set, as a missing node list counted as zero.
        for (int n = 0; n < numA; ++n)
            if (!CloseVector(na->GetCoordinates()[n], nb->GetCoordinates()[n]) ||
                na->GetID(n) != nb->GetID(n))
                return Differ(Format("state %d, part %d: node %d differs", state, pa->GetID(), n));
        if ((pa->GetIFS() == nullptr) != (pb->GetIFS() == nullptr))
            return Differ(Format("state %d, part %d: face set lost or gained", state, pa->GetID()));
        // The part's face set and the polygons inside it can be absent separately. The indices are
        // compared when both sides have polygons.
        if (pa->GetIFS() && pa->GetIFS()->GetIFS() && pb->GetIFS()->GetIFS())
        {
            const XJIFS* fa = pa->GetIFS()->GetIFS();
            const XJIFS* fb = pb->GetIFS()->GetIFS();
            // The index lists must have equal length before the loop below reads both with one
            // index.
            if (fa->GetNumPolygons() != fb->GetNumPolygons() ||
                fa->GetPolygonNodeIndices().GetNumItems() !=
                    fb->GetPolygonNodeIndices().GetNumItems())
                return Differ(Format("state %d, part %d: polygons differ", state, pa->GetID()));
            for (int i = 0; i < fa->GetPolygonNodeIndices().GetNumItems(); ++i)
                if (fa->GetPolygonNodeIndices()[i] != fb->GetPolygonNodeIndices()[i])
                    return Differ(
                        Format("state %d, part %d: polygon nodes differ", state, pa->GetID()));
        }
        const std::vector<int> kept = KeptElements(pa);
        const XJDataFEMElements* ea = pa->GetElements();
        const XJDataFEMElements* eb = pb->GetElements();
        const int numB2 = eb ? eb->GetNumElements() : 0;
        // The copy is measured against the kept elements, not against all of the original's: three
        // elements of which one has type unknown must come back as two.
        if (static_cast<int>(kept.size()) != numB2)
            return Differ(Format("state %d, part %d: %d elements read back as %d", state,
                                 pa->GetID(), static_cast<int>(kept.size()), numB2));
        // A positive count means kept is not empty, so both element pointers are set inside the
        // loop.
        for (int i = 0; i < numB2; ++i)
        {
            const int e = kept[static_cast<size_t>(i)];
            if (ea->GetElementType(e) != eb->GetElementType(i) ||
                ea->GetElementID(e) != eb->GetElementID(i) ||
                ea->GetNumElementNodes(e) != eb->GetNumElementNodes(i))
                return Differ(
                    Format("state %d, part %d: element %d differs", state, pa->GetID(), e));
            // The node order counts as well: the same nodes listed from another starting corner
            // are a difference. The node counts were found equal just above.
            for (int r = 0; r < ea->GetNumElementNodes(e); ++r)
                if (ea->GetElementNodes(e)[r] != eb->GetElementNodes(i)[r])
                    return Differ(Format("state %d, part %d: nodes of element %d differ", state,
                                         pa->GetID(), e));
        }
        return true;
    }

    // A missing result, a missing value array and an index past the end all read as undefined.
    // ComparePartValues relies on this to compare arrays of unequal length.
    static float ScalarAt(const XJDataPartScalarResult* r, int i)
    {
        const XJFloatArray* v = r ? r->GetValues() : nullptr;
        return v && i < v->GetNumItems() ? (*v)[i] : XJF_UNDEFINED_FLOAT;
    }

    static int ScalarCount(const XJDataPartScalarResult* r)
    {
        return r && r->GetValues() ? r->GetValues()->GetNumItems() : 0;
    }

    // The vector counterpart of ScalarAt: whatever is missing reads as a vector of three undefined
    // components.
    static XJVector VectorAt(const XJDataPartVectorResult* r, int i)
    {
        const XJVectorArray* v = r ? r->GetVectors() : nullptr;
        return v && i < v->GetNumItems()
                   ? (*v)[i]
                   : XJVector(XJF_UNDEFINED_FLOAT, XJF_UNDEFINED_FLOAT, XJF_UNDEFINED_FLOAT);
    }

    static int VectorCount(const XJDataPartVectorResult* r) { return r ? r->GetNumVectors() : 0; }

    // False for a null result, whose count is zero. A NaN is not undefined by the rule above, so a
    // part holding NaN alone counts as having values.
    static bool AnyDefined(const XJDataPartScalarResult* r)
    {
        for (int i = 0; i < ScalarCount(r); ++i)
            if (!Undefined(ScalarAt(r, i)))
                return true;
        return false;
    }

    static bool AnyDefined(const XJDataPartVectorResult* r)
    {
        for (int i = 0; i < VectorCount(r); ++i)
            if (!VectorAt(r, i).IsUndefined())
                return true;
        return false;
    }

    // Two overloads let the one template below handle scalars and vectors; the type that the
    // accessor returns picks between them.
    static bool SameValue(const Comparer& c, float x, float y) { return c.Close(x, y); }
    static bool SameValue(const Comparer& c, const XJVector& x, const XJVector& y)
    {
        // Vectors that are undefined as a whole agree before their components are looked at.
        if (x.IsUndefined() && y.IsUndefined())
            return true;
        return c.CloseVector(x, y);
    }

    // Part values agree where the copy's values follow the written elements;
    // a part without values and a part whose values are all undefined are
    // the same thing to a reader.
    template <class PartT, class At, class Count>
    bool ComparePartValues(int state, int resultID, const XJDataFEMPart* geometryPart,
                           const PartT* ra, const PartT* rb, At at, Count count)
    {
        // Decided before anything is read through ra or rb, as either may be null. Once both have
        // a defined value, neither is null, and the mapping can be asked for.
        const bool definedA = AnyDefined(ra);
        const bool definedB = AnyDefined(rb);
        if (!definedA && !definedB)
            return true;
        if (definedA != definedB)
            return Differ(Format("state %d, result %d, part %d: values %s", state, resultID,
                                 geometryPart ? geometryPart->GetID() : -1,
                                 definedA ? "lost" : "gained"));
        // Equal numbers under another mapping would belong to other nodes or elements, so the
        // mapping has to match before the values are compared.
        if (ra->GetMapping() != rb->GetMapping())
            return Differ(Format("state %d, result %d: mapping %d reads back as %d", state,
                                 resultID, static_cast<int>(ra->GetMapping()),
                                 static_cast<int>(rb->GetMapping())));
        const std::vector<int> kept = KeptElements(geometryPart);
        // True when some of the part's elements were left out of the export, so that positions in
        // the original and the copy no longer coincide.
        const bool filtered = geometryPart && geometryPart->GetElements() &&
                              static_cast<int>(kept.size()) != geometryPart->GetNumElements();
        // The kept list can line up one value per element and nothing else. With elements left
        // out, values per element node are reported as a difference, and other mappings are
        // accepted without comparing values.
        if (filtered && ra->GetMapping() != XJ_RM_PER_ELEMENT)
            return ra->GetMapping() != XJ_RM_PER_ELEMENT_NODE ||
                   Differ("per element node values on left-out elements");
        // Unfiltered parts run to the longer of the two arrays. With 5 values against 4, index 4
        // is compared with undefined, so a tail is no difference if it is itself undefined.
        const int n = filtered ? static_cast<int>(kept.size()) : std::max(count(ra), count(rb));
        for (int i = 0; i < n; ++i)
        {
            // Maps the copy's position back to the original's. With kept {0, 2}, the copy's value
            // 1 is checked against the original's value 2, and a message names 2.
            const int from = filtered ? kept[static_cast<size_t>(i)] : i;
            if (!SameValue(*this, at(ra, from), at(rb, i)))
                return Differ(Format("state %d, result %d, part %d: value %d differs", state,
                                     resultID, geometryPart ? geometryPart->GetID() : -1, from));
        }
        return true;
    }

    // Builds the slot table first, then compares parts, scalars, vectors and displacements. The
    // later steps find the copy's parts through that table, so it must belong to this model before
    // they run.
    bool CompareModel(int state, const XJDataFEMModel& fa, const XJDataFEMModel& fb)
    {
        const XJDataFEMGeometry* ga = fa.GetGeometry();
        const XJDataFEMGeometry* gb = fb.GetGeometry();
        // No geometry and a geometry without parts show the same; an empty
        // part slot (a part that did not load) has nothing to write, so the
        // copy holds the other parts in their order.
        slots.assign(static_cast<size_t>(ga ? ga->GetNumParts() : 0), -1);
        int numPartsA = 0;
        // Filled slots are numbered in order: for part, empty, part the table becomes {0, -1, 1}
        // and numPartsA is 2.
        for (int p = 0; ga && p < ga->GetNumParts(); ++p)
            if (ga->GetPart(p))
                slots[static_cast<size_t>(p)] = numPartsA++;
        const int numPartsB = gb ? gb->GetNumParts() : 0;
        if (numPartsA != numPartsB)
            return Differ(
                Format("state %d: %d parts read back as %d", state, numPartsA, numPartsB));
        // The counts agree here, so a missing geometry on one side means no parts on the other,
        // and there is nothing further to compare. Below this line both pointers are set.
        if (!ga || !gb)
            return true;
        for (int p = 0; p < ga->GetNumParts(); ++p)
            if (slots[static_cast<size_t>(p)] >= 0 &&
                !ComparePart(state, *ga, ga->GetPart(p),
                             gb->GetPart(slots[static_cast<size_t>(p)])))
                return false;

        for (int r = 0; r < fa.GetNumScalarResults(); ++r)
        {
            const XJDataScalarResult* ra = fa.GetScalarResult(r);
            if (!ra)
                continue;
            // Found by key rather than by position, so the copy may hold its results in another
            // order. A result it lacks is passed on as null and matters if the original has a
            // defined value.
            const XJDataScalarResult* rb = fb.GetScalarResultByID(ra->GetResultID());
            for (int p = 0; p < ra->GetNumParts(); ++p)
            {
                // The result has its own number of parts, which need not match the geometry's;
                // Slot answers -1 for those beyond it and they are skipped.
                const int q = Slot(p);
                if (q >= 0 &&
                    !ComparePartValues(state, ra->GetResultID().resultID, ga->GetPart(p),
                                       ra->GetPartResult(p),
                                       rb && q < rb->GetNumParts() ? rb->GetPartResult(q) : nullptr,
                                       ScalarAt, ScalarCount))
                    return false;
            }
        }
        for (int r = 0; r < fa.GetNumVectorResults(); ++r)
        {
            const XJDataVectorResult* ra = fa.GetVectorResult(r);
            if (!ra)
                continue;
            const XJDataVectorResult* rb = fb.GetVectorResultByID(ra->GetResultID());
            for (int p = 0; p < ra->GetNumParts(); ++p)
            {
                const int q = Slot(p);
                if (q >= 0 &&
                    !ComparePartValues(state, ra->GetResultID().resultID, ga->GetPart(p),
                                       ra->GetPartResult(p),
                                       rb && q < rb->GetNumParts() ? rb->GetPartResult(q) : nullptr,
                                       VectorAt, VectorCount))
                    return false;
            }
        }
        // Displacements come after the parts have been found equal, since they are judged against
        // the part's resting nodes.
        for (int d = 0; d < fa.GetNumDisplacements(); ++d)
            if (fa.GetDisplacements(d) &&
                !CompareDisplacements(state, *ga, *fa.GetDisplacements(d), fb))
                return false;
        return true;
    }

    // What a viewer shows: the moved node positions, and with them the scale
    // a binary file carries. Text has no place for the scale: the positions
    // go out as shown and read back at scale 1.
    bool CompareDisplacements(int state, const XJDataFEMGeometry& ga, const XJDataDisplacements& da,
                              const XJDataFEMModel& fb)
    {
        const XJDataDisplacements* db = fb.GetDisplacementsByID(da.GetID());
        for (int p = 0; p < da.GetNumParts(); ++p)
        {
            const XJDataPartDisplacements* pa = da.GetPartDisplacements(p);
            const XJNodes* na = pa ? pa->GetNodes() : nullptr;
            const int q = Slot(p);
            // Nothing to expect from the copy when the original has no displaced nodes or the part
            // was not written.
            if (!na || na->GetNumNodes() == 0 || q < 0)
                continue;
            const XJDataPartDisplacements* pb =
                db && q < db->GetNumParts() ? db->GetPartDisplacements(q) : nullptr;
            const XJNodes* nb = pb ? pb->GetNodes() : nullptr;
            const XJDataFEMPart* part = ga.GetPart(p);
            const XJNodes* rest = part ? part->GetNodes() : nullptr;
            if (!nb)
            {
                // Positions that move nothing need not come back.
                bool moved = false;
                // Looks for a node that differs from its resting position, up to the shorter of
                // the two lists. CloseVector applies the form's own tolerance, so a shift lost in
                // text rounding counts as no movement.
                for (int n = 0; rest && n < na->GetNumNodes() && n < rest->GetNumNodes(); ++n)
                    moved =
                        moved || !CloseVector(na->GetCoordinates()[n], rest->GetCoordinates()[n]);
                // Without resting nodes it cannot be shown that nothing moved, so missing
                // positions are then reported as lost.
                if (moved || !rest)
                    return Differ(
                        Format("state %d, displacement %d, part %d: lost", state, da.GetID(), p));
                continue;
            }
            if (na->GetNumNodes() != nb->GetNumNodes())
                return Differ(Format("state %d, displacement %d, part %d: %d nodes read back as %d",
                                     state, da.GetID(), p, na->GetNumNodes(), nb->GetNumNodes()));
            for (int n = 0; n < na->GetNumNodes(); ++n)
            {
                const XJVector& x = na->GetCoordinates()[n];
                const XJVector& y = nb->GetCoordinates()[n];
                // Falls back to the displaced position when there is no resting node, so the
                // tolerance still has a size to grow with.
                const XJVector base =
                    rest && n < rest->GetNumNodes() ? rest->GetCoordinates()[n] : x;
                // Unscaling and scaling again rounds in proportion to the
                // coordinates involved.
                const double size = std::fabs(x.x) + std::fabs(x.y) + std::fabs(x.z) +
                                    std::fabs(base.x) + std::fabs(base.y) + std::fabs(base.z);
                // The added 1.0 keeps a minimum near the origin. A node moved from (0, 0, 0) to
                // (1, 0, 0) has size 1, which allows 2e-5 in binary and 2e-4 in text.
                const double tolerance = (text ? 1e-4 : 1e-5) * (1.0 + size);
                // A node with a coordinate that is not finite, in the original, at rest or in the
                // copy, is passed over: the tolerance means nothing for it.
                const bool finite = std::isfinite(size) && std::isfinite(y.x) &&
                                    std::isfinite(y.y) && std::isfinite(y.z);
                if (finite && (std::fabs(double(x.x) - y.x) > tolerance ||
                               std::fabs(double(x.y) - y.y) > tolerance ||
                               std::fabs(double(x.z) - y.z) > tolerance))
                    return Differ(Format("state %d, displacement %d, part %d: node %d at "
                                         "(%g %g %g) reads back at (%g %g %g)",
                                         state, da.GetID(), p, n, x.x, x.y, x.z, y.x, y.y, y.z));
            }
            const float fa = pa->GetScaleFactor();
            // The scale must match exactly, but in the binary forms alone. A scale that is not
            // finite, or smaller than 1e-30 in size, is not held against the copy.
            if (!text && std::fabs(fa) >= 1e-30f && std::isfinite(fa) && pb->GetScaleFactor() != fa)
                return Differ(Format("state %d, displacement %d: scale %g reads back as %g", state,
                                     da.GetID(), fa, pb->GetScaleFactor()));
        }
        return true;
    }

    // A result that some state holds, values or not, is listed in the copy.
    bool CompareResultInfos()
    {
        const XJDatabaseMetaData* ma = a.GetMetaData();
        const XJDatabaseMetaData* mb = b.GetMetaData();
        XJResultIDArray keys;
        XJResultIDArray copyKeys;
        ma->GetScalarResultKeys(keys);
        mb->GetScalarResultKeys(copyKeys);
        // A result that is listed but held by no model with a geometry may be missing from the
        // copy. Keys that the copy has in addition are not looked for.
        for (int k = 0; k < keys.GetNumItems(); ++k)
            if (AnyState([&](const XJDataFEMModel& m)
                         { return m.GetScalarResultByID(keys.Get(k)); }) &&
                copyKeys.Find(keys.Get(k)) < 0)
                return Differ(Format("scalar result %d lost", keys.Get(k).resultID));
        // The same two arrays serve the vector results next, so the scalar keys are emptied out
        // first.
        keys.Free();
        copyKeys.Free();
        ma->GetVectorResultKeys(keys);
        mb->GetVectorResultKeys(copyKeys);
        for (int k = 0; k < keys.GetNumItems(); ++k)
            if (AnyState([&](const XJDataFEMModel& m)
                         { return m.GetVectorResultByID(keys.Get(k)); }) &&
                copyKeys.Find(keys.Get(k)) < 0)
                return Differ(Format("vector result %d lost", keys.Get(k).resultID));
        XJIntArray ids;
        XJIntArray copyIDs;
        ma->GetDisplacementResultIDs(&ids);
        mb->GetDisplacementResultIDs(&copyIDs);
        for (int k = 0; k < ids.GetNumItems(); ++k)
            if (AnyState([&](const XJDataFEMModel& m) { return m.GetDisplacementsByID(ids[k]); }) &&
                copyIDs.Find(ids[k]) < 0)
                return Differ(Format("displacement %d lost", ids[k]));
        return true;
    }

    // Asks the original whether one of its models satisfies the test. Models without a geometry
    // are passed over, just as CompareModel compares no results for them.
    template <class Holds> bool AnyState(Holds holds) const
    {
        for (int s = 0; s < a.GetNumStates(); ++s)
            for (int m = 0; m < a.GetState(s)->GetNumFEMModels(); ++m)
            {
                const XJDataFEMModel* model = a.GetState(s)->GetFEMModel(m);
                if (model && model->GetGeometry() && holds(*model))
                    return true;
            }
        return false;
    }

    bool CompareSets()
    {
        const XJDataSetManager* sa = a.GetSetManager();
        const XJDataSetManager* sb = b.GetSetManager();
        // Two missing managers are equal; one alone is a difference.
        if (!sa || !sb)
            return sa == sb || Differ("set manager lost");
        for (int i = 0; i < sa->GetNumSets(); ++i)
        {
            // A set block holds at least one item block: a set without
            // items is not written.
            const XJDataSet* x = sa->GetSet(i);
            if (!x || x->GetNumItems() == 0)
                continue;
            // Sets are matched by ID, so their order in the copy is free, and sets found in the
            // copy alone are not reported.
            const XJDataSet* y = sb->GetSetByID(x->GetID());
            if (!y)
                return Differ(Format("set %d lost", x->GetID()));
            if (!SameName(x->GetName(), y->GetName(), "set"))
                return false;
            if (x->GetNumItems() != y->GetNumItems())
                return Differ(Format("set %d: %d items read back as %d", x->GetID(),
                                     x->GetNumItems(), y->GetNumItems()));
            // Items are compared pairwise in order, so the same items in another order are a
            // difference.
            for (int k = 0; k < x->GetNumItems(); ++k)
                if (x->GetItem(k)->partID != y->GetItem(k)->partID ||
                    x->GetItem(k)->itemIndex != y->GetItem(k)->itemIndex)
                    return Differ(Format("set %d: item %d differs", x->GetID(), k));
        }
        return true;
    }

    // The copy's part index of a part of the model being compared; -1 for
    // an empty slot or a part the geometry does not have.
    int Slot(int p) const
    {
        return p >= 0 && p < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(p)] : -1;
    }

    XJDatabase& a;
    XJDatabase& b;
    bool text;
    // Indexed by the original's part index and rebuilt by CompareModel for each model; the result
    // and displacement checks read it through Slot.
    std::vector<int> slots;
    // Empty until the first call of Differ, which is also what a successful comparison returns.
    std::string difference;
};

// Each call makes a new Comparer, so no difference is carried from one comparison to the next.
// Both databases should already be loaded, because nothing is loaded here.
inline std::string Compare(XJDatabase& original, XJDatabase& copy, const Form& form)
{
    return Comparer(original, copy, form).Run();
}

// Writes the database in one form, opens the file again, loads everything
// and compares; empty when the copy is the original.
inline std::string ExportAndCompare(XJDatabase& db, const std::string& path, const Form& form)
{
    std::string difference;
    {
        // The exporter lives in its own block, so it is destroyed before the file is opened for
        // reading.
        XJFExport exporter;
        exporter.settings.fileName = path.c_str();
        exporter.settings.binary = form.binary;
        exporter.settings.compress = form.compress;
        // A database without states has nothing to write; the exporter
        // says so, and that is no difference.
        if (!exporter.ExportDatabase(&db, nullptr))
            return db.GetNumStates() == 0 ? std::string()
                                          : std::string("export failed: ") + ErrorText(exporter);
    }
    {
        // The copy is used while the manager exists, and the block ends before the file is
        // removed, since Windows refuses to delete a file that is still open.
        XJDataManager manager(nullptr);
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* copy = manager.OpenDatabase(1, names, nullptr);
        if (!copy)
            difference = std::string("the written file does not open: ") + ErrorText(manager);
        else
        {
            // The states and sets must be loaded before comparing. Failures are ignored here and
            // show up as differences, for example as a smaller number of states.
            LoadEverything(*copy);
            difference = Compare(db, *copy, form);
        }
    }
    // Reached whether the file failed to open, differed or matched, so a later run with the same
    // path does not meet the old file.
    std::remove(path.c_str());
    return difference;
}
} // namespace XJFRoundTrip
