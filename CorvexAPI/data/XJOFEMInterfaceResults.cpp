// Results of the FEM interface: the reader delivers each result once per
// request as raw blocks (one per element record, or per node record), and
// every engine result (component, length, von Mises, principal value or
// direction) is derived from them part by part through the parts' source
// indices.
#include "XJOFEMInterface.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOFEMInterfaceElements.h"
#include "XJOFEMReader.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"
#include "XJOTensor.h"
#include "XJOVectorArrays.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#ifndef XJ_FEMI_LOCATION
#define XJ_FEMI_LOCATION(method) XJMakeErrorLocation("XJODataInterfaceFEM.cpp", method, __LINE__)
#endif

namespace XJFEMInterfaceResults
{
// Missing values are filled in as FLT_MAX, about 3.4e38, and the limit lies a little below it. NaN
// is the one value not equal to itself, so the second test catches it.
bool IsUndefined(float value)
{
    return value > 2.99e38f || !(value == value);
}

// The source index of part item i: its entry, or i itself without a list;
// -1 when the list does not reach i.
int SourceOf(const XJIntArray* sources, int i)
{
    if (!sources)
        return i;
    // Only the upper end is checked, so i must not be negative. The entry itself may be out of
    // range for a block, which is why callers test it with BlockHolds() or against the item count.
    return i < sources->GetNumItems() ? (*sources)[i] : -1;
}

// Has to hold before any pointer is formed as m_pfValues + s * components. It also turns away the
// -1 from SourceOf() and blocks without values.
bool BlockHolds(const XJFRResultBlock& block, int s)
{
    return block.m_pfValues && block.m_iNumComponents > 0 && s >= 0 && s < block.m_iNumItems;
}

// Counts nodes face by face over the elements first to last - 1, so a node shared by three faces
// of an element counts three times. An element with four faces of three nodes adds 12. Called with
// last set to an element index, the sum is the offset of that element's first face node. Elements
// of an invalid type add nothing.
int TotalFaceNodes(const XJDataFEMElements& elements, int first, int last)
{
    int total = 0;
    for (int e = first; e < last; ++e)
    {
        const int type = elements.GetElementType(e);
        if (type < 0 || type > XJET_Unknown)
            continue;
        for (int f = 0; f < XJElementTypeNumFaces(type); ++f)
            total += XJElementTypeFaceNodeCount(type, f);
    }
    return total;
}

// The face counterpart of TotalFaceNodes(): over all elements it is the item count, up to an
// element it is that element's offset. Both walk the elements on each call, so the cost grows with
// the index.
int TotalFaces(const XJDataFEMElements& elements, int first, int last)
{
    int total = 0;
    for (int e = first; e < last; ++e)
    {
        const int type = elements.GetElementType(e);
        if (type >= 0 && type <= XJET_Unknown)
            total += XJElementTypeNumFaces(type);
    }
    return total;
}

// Grows a model result's part list to the geometry's part count; entries
// already there stay.
template <class R> bool SizePartList(R* result, int numParts)
{
    if (numParts <= 0 || result->GetNumParts() >= numParts)
        return true;
    // Storing the last slot's own current entry stretches the list without creating a part result.
    // A list that is already long enough is left alone and never cut.
    return result->SetPartResult(numParts - 1, result->GetPartResult(numParts - 1));
}

// The returned entry may belong to the result already or be new and still owned by the caller.
// Getters therefore compare it with the stored entry before deleting it on failure. Null means
// that the allocation failed.
template <class T> T* EntryOrNew(T* existing)
{
    return existing ? existing : new (std::nothrow) T();
}
} // namespace XJFEMInterfaceResults

// Translates the engine ID back to the reader's ID. All engine IDs made from one record lead to
// the same reader ID, so the request does not say which component is wanted; that is settled later
// during extraction. An engine ID outside the table becomes -1.
void XJDataFEMInterface::CreateResultRequest(const XJFEMResultSpec& spec,
                                             XJFRResultRequest* request) const
{
    request->m_iStateID = spec.m_iStateID;
    request->m_iGeometryID = spec.m_iFEMModelID;
    request->m_iSectionID = spec.m_iResultSectionID;
    request->m_iResultID =
        spec.m_iResultID >= 0 && spec.m_iResultID < m_aiResultReaderIDs.GetNumItems()
            ? m_aiResultReaderIDs[spec.m_iResultID]
            : -1;
}

// Tells which block serves a part, how many items the part has under this mapping and which block
// row each item reads. A null return is ambiguous: it means row i for item i when the count is
// positive, and nothing to read when the count is zero, so callers must look at the count. The
// getters pass item -1 and no sourceIndex to get the whole list; otherwise the row of one item is
// stored there.
const XJIntArray* XJDataFEMInterface::GetSourceIndices(int mapping, const XJDataFEMPart* part,
                                                       int* block, int* count, int itemIndex,
                                                       int localIndex, int* sourceIndex) const
{
    *block = -1;
    *count = 0;
    if (sourceIndex)
        *sourceIndex = -1;
    if (!part)
        return nullptr;
    // 255 or a negative local index stands for no particular corner or face, and the first one is
    // used.
    const int l = localIndex == 255 || localIndex < 0 ? 0 : localIndex;
    const XJIntArray* sources = nullptr;
    int item = -1;
    if (mapping == 1)
    {
        const XJNodes* nodes = part->GetNodes();
        *block = part->GetInterfaceNodeKey();
        *count = nodes ? nodes->GetNumNodes() : 0;
        sources = nodes ? nodes->GetSourceIndexArray() : nullptr;
        item = itemIndex;
    }
    else if (mapping >= 2 && mapping <= 5)
    {
        *block = part->GetInterfaceElementKey();
        const XJDataFEMElements* elements = part->GetElements();
        const int numElements = elements ? elements->GetNumElements() : 0;
        if (numElements <= 0)
            return nullptr;
        // Only this element class carries source lists for element nodes, faces and face nodes.
        // For any other class they stay null, and the part's items are matched to block rows one
        // to one.
        const auto* own = dynamic_cast<const XJDataFEMInterfaceElements*>(elements);
        // Guards GetStartIndex() and the offset sums below against an index outside the part,
        // including the -1 the getters pass.
        const bool inPart = itemIndex >= 0 && itemIndex < numElements;
        switch (mapping)
        {
        case 2:
            sources = elements->GetGlobalIndexArray();
            *count = numElements;
            item = itemIndex;
            break;
        // One item per connectivity entry. An element whose nodes start at 8 has its local node 2
        // at item 10.
        case 3:
            sources = own ? own->GetElementNodeSourceIndices() : nullptr;
            *count = elements->GetConnectivity().GetNumItems();
            item = inPart ? elements->GetStartIndex(itemIndex) + l : -1;
            break;
        // Faces are numbered through the part, element after element. Behind two elements of six
        // faces each, face 1 of the third element is item 12 + 1 = 13.
        case 4:
            sources = own ? own->GetElementFaceSourceIndices() : nullptr;
            *count = XJFEMInterfaceResults::TotalFaces(*elements, 0, numElements);
            item = inPart ? XJFEMInterfaceResults::TotalFaces(*elements, 0, itemIndex) + l : -1;
            break;
        // Mapping 5 numbers the nodes of all faces through the part, and the local index counts
        // over all face nodes of the element, not within one face.
        default:
            sources = own ? own->GetElementFaceNodeSourceIndices() : nullptr;
            *count = XJFEMInterfaceResults::TotalFaceNodes(*elements, 0, numElements);
            item = inPart ? XJFEMInterfaceResults::TotalFaceNodes(*elements, 0, itemIndex) + l : -1;
            break;
        }
    }
    else
    {
        return nullptr;
    }
    // The item is checked against the part's total count only, so a local index has to lie within
    // its element, or it lands on an item of the next one.
    if (sourceIndex && itemIndex >= 0 && item >= 0 && item < *count)
        *sourceIndex = XJFEMInterfaceResults::SourceOf(sources, item);
    return sources;
}

// Evaluates one registered position for one block row. Positions below the component count are raw
// values and are returned unchanged; those above are derived according to the kind of record.
// FLT_MAX is returned for whatever cannot be derived.
float XJDataFEMInterface::GetComponentValue(const float* values, int numComponents, int component,
                                            int kind)
{
    if (!values || component < 0 || numComponents <= 0)
        return FLT_MAX;
    if (component < numComponents)
        return values[component];
    switch (kind)
    {
    case 2:
    case 3:
    {
        // A length needs three components; fewer are never read past.
        if (numComponents < 3 || XJFEMInterfaceResults::IsUndefined(values[0]) ||
            XJFEMInterfaceResults::IsUndefined(values[1]) ||
            XJFEMInterfaceResults::IsUndefined(values[2]))
            return FLT_MAX;
        // Squares are taken in double because a component of 1e20 would overflow float at 1e40.
        // Only the first three values enter the length, also for six components: 3, 4, 0 gives 5.
        const double x = values[0], y = values[1], z = values[2];
        return static_cast<float>(std::sqrt(x * x + y * y + z * z));
    }
    case 4:
        if (numComponents != 3 && numComponents != 6)
            return FLT_MAX;
        // With six components, position 6 is von Mises and positions 7, 8 and 9 become principal
        // values 0, 1 and 2. With three components, 3 is von Mises and 4 and 5 become 0 and 1.
        if (component == numComponents)
            return XJVonMises(values, numComponents);
        return XJPrincipalValue(values, numComponents, component - numComponents - 1);
    // Kind 5 was registered without von Mises, so the principal values start right at the
    // component count: position 6 of a six-component tensor is principal value 0.
    case 5:
        if (numComponents != 3 && numComponents != 6)
            return FLT_MAX;
        return XJPrincipalValue(values, numComponents, component - numComponents);
    default:
        return FLT_MAX;
    }
}

// Returns a new array the caller owns, with one value per part item. Null stands for a failed
// allocation or for a count that is not positive; GetScalar() skips such parts beforehand, so
// there null can only be an allocation failure.
XJFloatArray* XJDataFEMInterface::ExtractScalarValues(int resultID, int readerResultID, int kind,
                                                      const XJIntArray* sourceIndices, int count,
                                                      const XJFRResultBlock& block) const
{
    if (count <= 0)
        return nullptr;
    XJFloatArray* values = new (std::nothrow) XJFloatArray();
    if (!values || !values->SetSize(count, -1, true) || values->GetNumItems() != count)
    {
        delete values;
        return nullptr;
    }
    // Filled first, so that items without a source or with a row outside the block stay undefined
    // rather than uninitialized.
    values->Fill(FLT_MAX);
    const int c = GetComponentIndex(resultID, readerResultID);
    const int n = block.m_iNumComponents;
    for (int i = 0; i < count; ++i)
    {
        const int s = XJFEMInterfaceResults::SourceOf(sourceIndices, i);
        // The offset is computed in size_t because row times component count can exceed the range
        // of int in a large block.
        if (XJFEMInterfaceResults::BlockHolds(block, s))
            (*values)[i] =
                GetComponentValue(block.m_pfValues + static_cast<size_t>(s) * n, n, c, kind);
    }
    return values;
}

// For a tensor record this gives the principal direction scaled by its principal value, otherwise
// the first three values of the row. An empty part or an empty block also returns null, so the
// caller has to tell that apart from a failed allocation.
XJVectorArray* XJDataFEMInterface::ExtractVectorValues(int resultID, int readerResultID, int kind,
                                                       const XJIntArray* sourceIndices, int count,
                                                       const XJFRResultBlock& block) const
{
    if (count <= 0 || block.m_iNumItems <= 0)
        return nullptr;
    XJVectorArray* vectors = new (std::nothrow) XJVectorArray();
    if (!vectors || !vectors->SetSize(count, -1, true) || vectors->GetNumItems() != count)
    {
        delete vectors;
        return nullptr;
    }
    const XJVector undefined(FLT_MAX, FLT_MAX, FLT_MAX);
    vectors->Fill(undefined);
    const int n = block.m_iNumComponents;
    if (kind == 4 || kind == 5)
    {
        if (n != 3 && n != 6)
            return vectors;
        const int c = GetComponentIndex(resultID, readerResultID);
        // Converts the registered position to a principal index. With six components the vectors
        // start at 10, or at 9 for kind 5: 10 - 10 = 0 and 9 - 10 + 1 = 0. With three components
        // they start at 6, or at 5 for kind 5. A position that is not a principal vector falls
        // outside the range and leaves the array undefined.
        const int f = (n == 6 ? c - 10 : c - 6) + (kind == 5 ? 1 : 0);
        if (f < 0 || f >= (n == 6 ? 3 : 2))
            return vectors;
        for (int i = 0; i < count; ++i)
        {
            const int s = XJFEMInterfaceResults::SourceOf(sourceIndices, i);
            if (!XJFEMInterfaceResults::BlockHolds(block, s))
                continue;
            float principal[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
            XJVector directions[3];
            const float* tensor = block.m_pfValues + static_cast<size_t>(s) * n;
            XJPrincipalValues(tensor, n, 0, principal, directions);
            // An undefined principal value must not be multiplied: FLT_MAX times a direction
            // component of 0.5 is about 1.7e38, which IsUndefined() would accept as a real value.
            if (XJFEMInterfaceResults::IsUndefined(principal[0]) ||
                XJFEMInterfaceResults::IsUndefined(principal[f]))
                continue;
            (*vectors)[i] = directions[f] * principal[f];
        }
        return vectors;
    }
    // The first three values of the item; a block of fewer is never read.
    if (n < 3)
        return vectors;
    for (int i = 0; i < count; ++i)
    {
        const int s = XJFEMInterfaceResults::SourceOf(sourceIndices, i);
        if (!XJFEMInterfaceResults::BlockHolds(block, s))
            continue;
        const float* v = block.m_pfValues + static_cast<size_t>(s) * n;
        (*vectors)[i] = XJVector(v[0], v[1], v[2]);
    }
    return vectors;
}

// The whole tensor is copied, so neither the position nor the kind matters and the first three
// parameters stay unnamed. The caller owns the array, which holds the components of item i from i
// * 6 on.
XJFloatArray* XJDataFEMInterface::ExtractTensorValues(int, int, int,
                                                      const XJIntArray* sourceIndices, int count,
                                                      const XJFRResultBlock& block) const
{
    // The part results hold six components per item; a 2D tensor (xx, yy,
    // xy) is widened with zeros instead of being read as half an item.
    const int per = XJDataPartTensorResult::kNumComponents;
    // The product is tested in 64 bits before count * per is formed as int below. With six
    // components the largest count that passes is 357913941.
    if (count <= 0 || static_cast<long long>(count) * per > INT_MAX)
        return nullptr;
    XJFloatArray* values = new (std::nothrow) XJFloatArray();
    if (!values || !values->SetSize(count * per, -1, true) || values->GetNumItems() != count * per)
    {
        delete values;
        return nullptr;
    }
    values->Fill(FLT_MAX);
    const int n = block.m_iNumComponents;
    // Rows with another number of components are not taken for a tensor; the items then stay
    // undefined.
    if (n != 3 && n != 6)
        return values;
    for (int i = 0; i < count; ++i)
    {
        const int s = XJFEMInterfaceResults::SourceOf(sourceIndices, i);
        if (!XJFEMInterfaceResults::BlockHolds(block, s))
            continue;
        const float* t = block.m_pfValues + static_cast<size_t>(s) * n;
        float* out = values->GetData() + static_cast<size_t>(i) * per;
        if (n == 6)
        {
            for (int k = 0; k < 6; ++k)
                out[k] = t[k];
        }
        else
        {
            // The third value of a 2D tensor is xy and belongs in slot 3, behind zz. So 10, 20, 5
            // becomes 10, 20, 0, 5, 0, 0.
            out[0] = t[0];
            out[1] = t[1];
            out[2] = 0.0f;
            out[3] = t[2];
            out[4] = 0.0f;
            out[5] = 0.0f;
        }
    }
    return values;
}

XJUbyteArray* XJDataFEMInterface::ExtractVisibilityValues(int, int, int,
                                                          const XJIntArray* sourceIndices,
                                                          int count,
                                                          const XJFRVisibilityBlock& block) const
{
    if (count <= 0)
        return nullptr;
    XJUbyteArray* flags = new (std::nothrow) XJUbyteArray();
    if (!flags || !flags->SetSize(count, -1, true) || flags->GetNumItems() != count)
    {
        delete flags;
        return nullptr;
    }
    // Items that no flag reaches keep 1, so a missing block row does not hide anything.
    flags->Fill(1);
    for (int i = 0; i < count; ++i)
    {
        const int s = XJFEMInterfaceResults::SourceOf(sourceIndices, i);
        if (block.m_puFlags && s >= 0 && s < block.m_iNumItems)
            (*flags)[i] = block.m_puFlags[s];
    }
    return flags;
}

// Builds a new node set of the same size for the caller to own; the part's nodes are not changed.
// Null means that the part has no nodes or that an allocation failed, and GetDisplacement()
// separates the two by asking the part for its nodes.
XJNodes* XJDataFEMInterface::CreateDisplacedNodes(const XJDataFEMPart* part,
                                                  const XJFRDisplacementBlock& block) const
{
    const XJNodes* nodes = part ? part->GetNodes() : nullptr;
    if (!nodes)
        return nullptr;
    const int count = nodes->GetNumNodes();
    // The array is held here until XJNodes::Create() has succeeded, so the early returns free it.
    // After release() it belongs to the new nodes, and deleting those is enough.
    std::unique_ptr<XJVectorArray> coordinates(new (std::nothrow) XJVectorArray());
    if (!coordinates || (count > 0 && (!coordinates->SetSize(count, -1, true) ||
                                       coordinates->GetNumItems() != count)))
        return nullptr;
    XJNodes* moved = XJNodes::Create(coordinates.get(), nullptr, nullptr);
    if (!moved)
        return nullptr;
    coordinates.release();
    // A block without vectors means no movement, and the part gets a plain copy of its original
    // nodes.
    if (block.m_iNumItems <= 0 || !block.m_pfVectors)
    {
        if (!moved->Copy(*nodes))
        {
            delete moved;
            return nullptr;
        }
        return moved;
    }
    XJVector* out = moved->GetCoordinates();
    const XJVector* in = nodes->GetCoordinates();
    const XJIntArray* sources = nodes->GetSourceIndexArray();
    for (int i = 0; i < count; ++i)
    {
        // In a block that does have vectors, a node without a source row becomes undefined. It
        // does not fall back to its original position.
        out[i] = XJVector(FLT_MAX, FLT_MAX, FLT_MAX);
        const int s = XJFEMInterfaceResults::SourceOf(sources, i);
        if (s < 0 || s >= block.m_iNumItems)
            continue;
        const float* v = block.m_pfVectors + static_cast<size_t>(s) * 3;
        out[i] = XJVector(v[0], v[1], v[2]);
        // An absolute block already holds final positions. Otherwise the vector is an offset: a
        // node at x = 1 with 0.5 ends at 1.5.
        if (!block.m_bAbsolute)
            out[i] = out[i] + in[i];
    }
    return moved;
}

// ---------------------------------------------------------------------------
// The getters

bool XJDataFEMInterface::ReadResultBlocks(const XJFEMResultSpec& spec, const char* location,
                                          const char* notInitialized, XJFRResultRequest* request,
                                          const XJFRResultInfo** record, XJFRResults* results,
                                          XJProgress* progress)
{
    // Common first half of GetScalar(), GetVector() and GetTensor(): check, build the request,
    // find the record, let the reader fill the blocks. On true, record is not null and the spec
    // has a geometry, so the getters use both without testing again.
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION(location), kErrFEMInterface, "%s", notInitialized);
    CreateResultRequest(spec, request);
    *record = FindReaderResultInfo(request->m_iResultID);
    if (!*record || !spec.GetGeometry())
        return SetError(XJ_FEMI_LOCATION(location), kErrFEMInterface, "Unknown result ID %d",
                        spec.m_iResultID);
    XJProgress::SetPercent(progress, 10);
    // The reader reports its own progress within 10 to 70 percent of the caller's range. The range
    // is restored before the result is examined, so the error path leaves it correct too.
    const XJIntRange saved = XJProgress::PushRange(progress, 10, 70);
    const bool ok = m_pReader->GetResults(*request, results, progress);
    XJProgress::PopRange(progress, saved);
    if (!ok)
        return TakeReaderError(XJ_FEMI_LOCATION(location), nullptr);
    XJProgress::SetPercent(progress, 70);
    return true;
}

// Reads the blocks once, then handles part by part: find its rows, rotate a copy if a result
// transform is enabled, extract the values for the requested position and store them. Parts
// without a usable block are skipped and keep the entry they had. On failure, parts already done
// keep their new values.
bool XJDataFEMInterface::GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                                   XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetScalar()";
    XJFRResultRequest request;
    const XJFRResultInfo* record = nullptr;
    XJFRResults results;
    if (!ReadResultBlocks(spec, kLoc, "Cannot get scalar result, interface not initialized",
                          &request, &record, &results, progress))
        return false;
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    const int numParts = geometry->GetNumParts();
    if (!result || !XJFEMInterfaceResults::SizePartList(result, numParts))
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    const int mapping = record->m_iMapping;
    const int engineMapping = mapping >= 1 && mapping <= 5 ? mapping : 99;
    const int n = record->m_iNumComponents;
    // Six components are rotated as a tensor only for kinds 4 and 5, and as a vector for every
    // other kind. Three components are rotated only for vectors and displacements, so a 2D tensor
    // is used as delivered.
    const bool tensorTransform = n == 6 && (record->m_iKind == 4 || record->m_iKind == 5);
    const bool vectorTransform =
        !tensorTransform && (n == 6 || (n == 3 && (record->m_iKind == 2 || record->m_iKind == 3)));
    const bool transform = GetResultTransform().IsEnabled() && (tensorTransform || vectorTransform);

    const XJIntRange saved = XJProgress::PushRange(progress, 70, 100);
    for (int i = 0; i < numParts; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / numParts);
        const XJDataFEMPart* part = geometry->GetPart(i);
        int b = -1, count = 0;
        // With item -1 and local index 255 no single item is asked for; only the block, the count
        // and the source list are of interest.
        const XJIntArray* sources = GetSourceIndices(mapping, part, &b, &count, -1, 255, nullptr);
        if (count <= 0 || b < 0 || b >= results.m_apBlocks.GetNumItems() || !results.m_apBlocks[b])
            continue;
        const XJFRResultBlock* block = results.m_apBlocks[b];

        // The transform works on the part's own copy of the values it reads,
        // so a block that several parts share is rotated once per value.
        XJFRResultBlock local;
        XJIntArray identity;
        if (transform)
        {
            // The stride comes from the delivered block and is checked again, because the choice
            // of transform above rests on the component count in the record.
            const int stride = block->m_iNumComponents;
            if (stride < (tensorTransform ? 6 : 3))
            {
                XJProgress::PopRange(progress, saved);
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrNoScalarResult,
                                tensorTransform ? "Error transforming tensor result"
                                                : "Error transforming vector result");
            }
            if (!local.Allocate(count, stride, true) || !identity.SetConsecutive(count))
            {
                XJProgress::PopRange(progress, saved);
                return SetAllocError(XJ_FEMI_LOCATION(kLoc));
            }
            // Gathers the rows in part order: item k goes to row k whatever its row in the shared
            // block. That is why the transform gets consecutive indices as its source list.
            for (int k = 0; k < count; ++k)
            {
                const int s = XJFEMInterfaceResults::SourceOf(sources, k);
                if (XJFEMInterfaceResults::BlockHolds(*block, s))
                    std::copy(block->m_pfValues + static_cast<size_t>(s) * stride,
                              block->m_pfValues + static_cast<size_t>(s) * stride + stride,
                              local.m_pfValues + static_cast<size_t>(k) * stride);
            }
            XJResultTransformInput input;
            input.m_pPart = part;
            input.m_pSourceIndices = &identity;
            input.m_iMapping = engineMapping;
            input.m_iStride = stride;
            input.m_pValues = local.m_pfValues;
            input.m_iNumValues = count * stride;
            const int done = tensorTransform ? GetResultTransform().TransformTensors(input)
                                             : GetResultTransform().TransformVectors(input);
            if (!done)
            {
                XJProgress::PopRange(progress, saved);
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrNoScalarResult,
                                tensorTransform ? "Error transforming tensor result"
                                                : "Error transforming vector result");
            }
            // From here on the copy replaces the reader's block. Its rows are already in part
            // order, and a null source list makes item i read row i. Keeping the old list would
            // look up the rows a second time.
            block = &local;
            sources = nullptr;
        }
        // The rotation has to be finished before the values are extracted, because lengths, von
        // Mises and single components are derived from the rotated values.
        XJDataPartScalarResult* entry = XJFEMInterfaceResults::EntryOrNew(result->GetPartResult(i));
        if (!entry || !result->SetPartResult(i, entry))
        {
            // Only a new entry that did not get into the list is deleted here. One that was there
            // before belongs to the result, and deleting it would leave a dangling pointer in the
            // list.
            if (entry && entry != result->GetPartResult(i))
                delete entry;
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        XJFloatArray* values = ExtractScalarValues(spec.m_iResultID, request.m_iResultID,
                                                   record->m_iKind, sources, count, *block);
        if (!values)
        {
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        entry->SetMapping(engineMapping);
        entry->SetValueArray(values);
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Follows the same path as GetScalar(), but hands on the vectors as the reader delivered them,
// without applying the result transform.
bool XJDataFEMInterface::GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                                   XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetVector()";
    XJFRResultRequest request;
    const XJFRResultInfo* record = nullptr;
    XJFRResults results;
    if (!ReadResultBlocks(spec, kLoc, "Cannot get vector result, interface not initialized",
                          &request, &record, &results, progress))
        return false;
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    const int numParts = geometry->GetNumParts();
    if (!result || !XJFEMInterfaceResults::SizePartList(result, numParts))
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    const int mapping = record->m_iMapping;
    const int engineMapping = mapping >= 1 && mapping <= 5 ? mapping : 99;
    const XJIntRange saved = XJProgress::PushRange(progress, 70, 100);
    for (int i = 0; i < numParts; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / numParts);
        int b = -1, count = 0;
        const XJIntArray* sources =
            GetSourceIndices(mapping, geometry->GetPart(i), &b, &count, -1, 255, nullptr);
        // The count is not tested here, unlike in the scalar and tensor getters. A part without
        // items still gets an entry with its mapping, and its vector array is null.
        if (b < 0 || b >= results.m_apBlocks.GetNumItems() || !results.m_apBlocks[b])
            continue;
        const XJFRResultBlock& block = *results.m_apBlocks[b];
        XJDataPartVectorResult* entry = XJFEMInterfaceResults::EntryOrNew(result->GetPartResult(i));
        if (!entry || !result->SetPartResult(i, entry))
        {
            if (entry && entry != result->GetPartResult(i))
                delete entry;
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        XJVectorArray* vectors = ExtractVectorValues(spec.m_iResultID, request.m_iResultID,
                                                     record->m_iKind, sources, count, block);
        // Null is a valid outcome for an empty part or an empty block. It means a failed
        // allocation only when both have items.
        if (!vectors && count > 0 && block.m_iNumItems > 0)
        {
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        entry->SetMapping(engineMapping);
        entry->SetVectorArray(vectors);
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Stores all components for each item, without applying the result transform; the requested
// position plays no part.
bool XJDataFEMInterface::GetTensor(const XJFEMResultSpec& spec, XJDataTensorResult* result,
                                   XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetTensor()";
    XJFRResultRequest request;
    const XJFRResultInfo* record = nullptr;
    XJFRResults results;
    if (!ReadResultBlocks(spec, kLoc, "Cannot get tensor result, interface not initialized",
                          &request, &record, &results, progress))
        return false;
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    const int numParts = geometry->GetNumParts();
    if (!result || !XJFEMInterfaceResults::SizePartList(result, numParts))
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    const int mapping = record->m_iMapping;
    const int engineMapping = mapping >= 1 && mapping <= 5 ? mapping : 99;
    const XJIntRange saved = XJProgress::PushRange(progress, 70, 100);
    for (int i = 0; i < numParts; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / numParts);
        int b = -1, count = 0;
        const XJIntArray* sources =
            GetSourceIndices(mapping, geometry->GetPart(i), &b, &count, -1, 255, nullptr);
        // Empty parts have to be skipped here, because ExtractTensorValues() returns null for them
        // and that would be reported as an allocation failure.
        if (count <= 0 || b < 0 || b >= results.m_apBlocks.GetNumItems() || !results.m_apBlocks[b])
            continue;
        XJDataPartTensorResult* entry = XJFEMInterfaceResults::EntryOrNew(result->GetPartResult(i));
        if (!entry || !result->SetPartResult(i, entry))
        {
            if (entry && entry != result->GetPartResult(i))
                delete entry;
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        XJFloatArray* values =
            ExtractTensorValues(spec.m_iResultID, request.m_iResultID, record->m_iKind, sources,
                                count, *results.m_apBlocks[b]);
        if (!values)
        {
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        entry->SetMapping(engineMapping);
        entry->SetValueArray(values);
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Repeats the steps of ReadResultBlocks() because visibility comes through a separate reader call
// and in flag blocks instead of float blocks. Parts are matched to rows through the record's
// mapping as for the other results.
bool XJDataFEMInterface::GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                                       XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetVisibility";
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                        "Cannot get visibility result, interface not initialized");
    XJFRResultRequest request;
    CreateResultRequest(spec, &request);
    const XJFRResultInfo* record = FindReaderResultInfo(request.m_iResultID);
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!record || !geometry || !result)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface, "Unknown result ID %d",
                        spec.m_iResultID);
    XJFRVisibility blocks;
    XJProgress::SetPercent(progress, 10);
    XJIntRange saved = XJProgress::PushRange(progress, 10, 70);
    const bool ok = m_pReader->GetVisibility(request, &blocks, progress);
    XJProgress::PopRange(progress, saved);
    if (!ok)
        return TakeReaderError(XJ_FEMI_LOCATION(kLoc), nullptr);
    XJProgress::SetPercent(progress, 70);
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumParts(numParts))
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    saved = XJProgress::PushRange(progress, 70, 100);
    for (int i = 0; i < numParts; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / numParts);
        int b = -1, count = 0;
        const XJIntArray* sources = GetSourceIndices(record->m_iMapping, geometry->GetPart(i), &b,
                                                     &count, -1, 255, nullptr);
        if (count <= 0 || b < 0 || b >= blocks.m_apBlocks.GetNumItems() || !blocks.m_apBlocks[b])
            continue;
        XJDataPartVisibilityResult* entry =
            XJFEMInterfaceResults::EntryOrNew(result->GetPartResult(i));
        if (!entry || !result->SetPartResult(i, entry))
        {
            if (entry && entry != result->GetPartResult(i))
                delete entry;
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        XJUbyteArray* flags =
            ExtractVisibilityValues(spec.m_iResultID, request.m_iResultID, record->m_iKind, sources,
                                    count, *blocks.m_apBlocks[b]);
        if (!flags)
        {
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        entry->SetVisibilityArray(flags);
    }
    // The ID is set only after all parts are done, so a failure in the loop returns without
    // assigning it. GetDisplacement() sets it before its loop.
    result->SetID(spec.m_iResultID);
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Displacements always belong to nodes, so the block is chosen by the part's node key and the
// mapping in the record is not consulted. The record is looked up only to reject an unknown result
// ID.
bool XJDataFEMInterface::GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                                         XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetDisplacement()";
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                        "Cannot get displacement result, interface not initialized");
    XJFRResultRequest request;
    CreateResultRequest(spec, &request);
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!FindReaderResultInfo(request.m_iResultID) || !geometry || !result)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface, "Unknown result ID %d",
                        spec.m_iResultID);
    XJFRDisplacements blocks;
    XJProgress::SetPercent(progress, 10);
    XJIntRange saved = XJProgress::PushRange(progress, 10, 70);
    const bool ok = m_pReader->GetDisplacements(request, &blocks, progress);
    XJProgress::PopRange(progress, saved);
    if (!ok)
        return TakeReaderError(XJ_FEMI_LOCATION(kLoc), nullptr);
    XJProgress::SetPercent(progress, 70);
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumParts(numParts))
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    result->SetID(spec.m_iResultID);
    saved = XJProgress::PushRange(progress, 70, 100);
    for (int i = 0; i < numParts; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / numParts);
        const XJDataFEMPart* part = geometry->GetPart(i);
        const int b = part ? part->GetInterfaceNodeKey() : -1;
        if (b < 0 || b >= blocks.m_apBlocks.GetNumItems() || !blocks.m_apBlocks[b])
            continue;
        XJDataPartDisplacements* entry =
            XJFEMInterfaceResults::EntryOrNew(result->GetPartDisplacements(i));
        if (!entry || !result->SetPartDisplacements(i, entry))
        {
            if (entry && entry != result->GetPartDisplacements(i))
                delete entry;
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        XJNodes* moved = CreateDisplacedNodes(part, *blocks.m_apBlocks[b]);
        // The part cannot be null here, since a null part gave block -1 and was skipped. A null
        // node set is an error only if the part has nodes to displace.
        if (!moved && part->GetNodes())
        {
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION(kLoc));
        }
        entry->SetNodes(moved);
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Delivers one matrix per part rather than values per item. The part's element key, which selects
// the block for element results, is here the index into the reader's matrices.
bool XJDataFEMInterface::GetTransformations(const XJFEMResultSpec& spec,
                                            XJDataTransformations* result, XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetTransformations()";
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface);
    XJFRResultRequest request;
    CreateResultRequest(spec, &request);
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry || !result)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface);
    XJMatrix4Array matrices;
    XJProgress::SetPercent(progress, 10);
    const XJIntRange saved = XJProgress::PushRange(progress, 10, 70);
    const bool ok = m_pReader->GetTransformations(request, &matrices, progress);
    XJProgress::PopRange(progress, saved);
    if (!ok)
        return TakeReaderError(XJ_FEMI_LOCATION(kLoc), nullptr);
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumMatrices(numParts))
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    for (int i = 0; i < numParts; ++i)
    {
        const XJDataFEMPart* part = geometry->GetPart(i);
        const int k = part ? part->GetInterfaceElementKey() : -1;
        // Starting from the identity gives a part without a key, or with one beyond the delivered
        // matrices, a matrix that leaves it in place. Every part thus has a defined matrix.
        XJMatrix4 matrix;
        matrix.SetIdentity();
        if (k >= 0 && k < matrices.GetNumItems())
            matrix = matrices[k];
        result->SetMatrix(i, matrix);
    }
    result->SetID(spec.m_iResultID);
    return true;
}
