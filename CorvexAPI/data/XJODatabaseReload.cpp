// A reload over files that changed on disk: the stamps that tell whether
// the files are still the ones the loaded data came from, and the reading
// again of what the loaded states held, which replaces them unless the
// file still holds exactly that.
#include "XJODatabase.h"

#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODisplayGeometry.h"
#include "XJOErrorCodes.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace XJDatabaseReloadImpl
{

// -- what a state loaded, asked for again ------------------------------------------

// The geometry and results a loaded state holds, as a request that the
// metadata read now can serve: results it no longer lists are left out (the
// state read again lacks them, which tells it apart).
struct StateRequest
{
    XJIntArray models;
    XJResultIDArray scalars, vectors, elements;
    XJIntArray displacements, transformations, visibilities;
    // Once BuildRequest() has run, this points to the lists above, so a filled request must stay
    // at its address: a copy or a move would leave the pointers aimed at the old object.
    XJDataStateLoadSpec spec;
};

// Tells whether the metadata still offers this result with this section. With sections {1, 2}, a
// key whose secondID is 2 passes, while 3 or -1 does not. Without sections only -1 passes.
bool Listed(const XJDataResultInfoINPArray& infos, const XJResultID& key)
{
    const XJDataResultInfo* info = infos.FindByID(key.resultID);
    if (!info)
        return false;
    // A section the result no longer has (or a result that no longer has
    // sections) cannot be asked for.
    if (info->m_aiResultSectionIDs.GetNumItems() > 0)
        return info->m_aiResultSectionIDs.Find(key.secondID) >= 0;
    return key.secondID == -1;
}

// Adds a key once, however many models of the state hold the same result. A key that is turned
// down is no error: the request just asks for less.
void AddKey(XJResultIDArray& keys, const XJDataResultInfoINPArray& infos, const XJResultID& key)
{
    if (key.resultID >= 0 && Listed(infos, key))
        keys.AddUnique(key);
}

// The counterpart of AddKey() for plain IDs: negative ones are dropped and repeated ones ignored.
// Whether the metadata still lists the ID is left to the caller.
void AddID(XJIntArray& ids, int id)
{
    if (id >= 0 && ids.Find(id) < 0)
        ids.Add(id);
}

// Gathers what all models of one state hold into a single set of lists, so a result found in just
// one model is asked for on behalf of the whole state. Nothing is cleared here, so out is expected
// to be empty.
void BuildRequest(const XJDataState& state, const XJDatabaseMetaData& meta, StateRequest& out)
{
    for (int m = 0; m < state.GetNumFEMModels(); ++m)
    {
        const XJDataFEMModel* model = state.GetFEMModel(m);
        if (!model)
            continue;
        AddID(out.models, model->GetID());
        for (int i = 0; i < model->GetNumScalarResults(); ++i)
            if (const XJDataScalarResult* r = model->GetScalarResult(i))
                AddKey(out.scalars, meta.m_apScalarInfo, r->GetResultID());
        for (int i = 0; i < model->GetNumVectorResults(); ++i)
            if (const XJDataVectorResult* r = model->GetVectorResult(i))
                AddKey(out.vectors, meta.m_apVectorInfo, r->GetResultID());
        for (int i = 0; i < model->GetNumElementResults(); ++i)
            if (const XJDataElementResult* r = model->GetElementResult(i))
                AddKey(out.elements, meta.m_apElementResultInfo, r->GetResultID());
        for (int i = 0; i < model->GetNumDisplacements(); ++i)
        {
            // Displacements and transformations are keyed by one ID without a section, so finding
            // the bare ID in the metadata takes the place of Listed().
            const int id = XJDataDisplacements::GetID(model->GetDisplacements(i));
            if (meta.m_apDisplacementInfo.FindByID(id))
                AddID(out.displacements, id);
        }
        for (int i = 0; i < model->GetNumTransformations(); ++i)
        {
            const int id = XJDataTransformations::GetID(model->GetTransformations(i));
            if (meta.m_apTransformationInfo.FindByID(id))
                AddID(out.transformations, id);
        }
        // Visibility IDs go in without a look at the metadata; AddID() still drops negative and
        // repeated ones.
        for (int i = 0; i < model->GetNumVisibilityResults(); ++i)
            AddID(out.visibilities, XJDataVisibilityResult::GetID(model->GetVisibilityResult(i)));
    }
    // The pointers are set even where a list stayed empty. They refer to members of out, which
    // must therefore outlive each use of the spec.
    out.spec.m_pModelIDs = &out.models;
    out.spec.m_pScalarResultIDs = &out.scalars;
    out.spec.m_pVectorResultIDs = &out.vectors;
    out.spec.m_pElementResultIDs = &out.elements;
    out.spec.m_pDisplacementIDs = &out.displacements;
    out.spec.m_pTransformationIDs = &out.transformations;
    out.spec.m_pVisibilityIDs = &out.visibilities;
}

// -- whether two loads hold the same -------------------------------------------------
// Both loads come from one reader: equal files give equal bits, so the
// arrays are compared byte for byte (a NaN equals itself).

template <class T> bool SameItems(const T* a, const T* b, int n)
{
    // An empty array may have no data at all, so a count of 0 is settled before memcmp() gets the
    // pointers. Comparing bytes also makes 0.0 and -0.0 different, which at worst means that the
    // newly read states are kept.
    return n == 0 || std::memcmp(a, b, sizeof(T) * static_cast<size_t>(n)) == 0;
}

template <class T> bool SameArray(const XJTypedArray<T>* a, const XJTypedArray<T>* b)
{
    // With two nulls !a == !b is true, with just one it is false: absent matches absent only. An
    // array that is present but empty therefore differs from a missing one. The comparisons below
    // open with the same test.
    if (!a || !b)
        return !a == !b;
    return a->GetNumItems() == b->GetNumItems() &&
           SameItems(a->GetData(), b->GetData(), a->GetNumItems());
}

bool SameMatrix(const XJMatrix4* a, const XJMatrix4* b)
{
    if (!a || !b)
        return !a == !b;
    // All 16 entries count, and an identity matrix that is present differs from a matrix that is
    // absent, although both leave the part where it is.
    return SameItems(a->m, b->m, 16);
}

bool SameNodes(const XJNodes* a, const XJNodes* b)
{
    if (!a || !b)
        return !a == !b;
    // Order matters: the same nodes listed in another sequence count as different.
    return SameArray(a->GetCoordinateArray(), b->GetCoordinateArray()) &&
           SameArray(a->GetIDArray(), b->GetIDArray()) &&
           SameArray(a->GetSourceIndexArray(), b->GetSourceIndexArray());
}

bool SameElements(const XJDataFEMElements* a, const XJDataFEMElements* b)
{
    if (!a || !b)
        return !a == !b;
    const int n = a->GetNumElements();
    // The counts come first because the loops below use a's range on b: with 5 elements in a and 3
    // in b, index 4 would lie beyond b's end.
    if (n != b->GetNumElements() || a->GetNumUserProperties() != b->GetNumUserProperties())
        return false;
    for (int i = 0; i < n; ++i)
        if (a->GetElementType(i) != b->GetElementType(i))
            return false;
    for (int k = 0; k < a->GetNumUserProperties(); ++k)
        if (!SameArray(a->GetUserPropertyArray(k), b->GetUserPropertyArray(k)))
            return false;
    // Connectivity and start indices are part of the elements and come as references; the ID and
    // global index arrays come as pointers and may be missing, which SameArray() allows for.
    return SameArray(&a->GetConnectivity(), &b->GetConnectivity()) &&
           SameArray(&a->GetStartIndices(), &b->GetStartIndices()) &&
           SameArray(a->GetElementIDArray(), b->GetElementIDArray()) &&
           SameArray(a->GetGlobalIndexArray(), b->GetGlobalIndexArray());
}

bool SameFaces(const XJPartIFS* a, const XJPartIFS* b)
{
    // Both sides are unwrapped first, so a part without an XJPartIFS equals one whose XJPartIFS
    // holds no XJIFS.
    const XJIFS* fa = a ? a->GetIFS() : nullptr;
    const XJIFS* fb = b ? b->GetIFS() : nullptr;
    if (!fa || !fb)
        return !fa == !fb;
    return fa->GetNumPolygons() == fb->GetNumPolygons() &&
           fa->GetNumNodesPerPolygon() == fb->GetNumNodesPerPolygon() &&
           SameArray(&fa->GetPolygonNodeIndices(), &fb->GetPolygonNodeIndices()) &&
           SameArray(fa->GetPolygonStartIndices(), fb->GetPolygonStartIndices()) &&
           SameArray(fa->GetPolygonNodeCountArray(), fb->GetPolygonNodeCountArray());
}

bool SamePart(const XJDataFEMPart* a, const XJDataFEMPart* b)
{
    if (!a || !b)
        return !a == !b;
    // The && chain stops at the first difference, so the large node and element arrays are not
    // read when the ID or the matrix already differs.
    return a->GetID() == b->GetID() && SameMatrix(a->GetTransformation(), b->GetTransformation()) &&
           SameNodes(a->GetNodes(), b->GetNodes()) &&
           SameElements(a->GetElements(), b->GetElements()) && SameFaces(a->GetIFS(), b->GetIFS());
}

bool SameGeometry(const XJDataFEMGeometry* a, const XJDataFEMGeometry* b)
{
    if (!a || !b)
        return !a == !b;
    // Parts are paired by position and not by ID, so a file with the same parts in another order
    // counts as changed. Equal part counts keep i valid for both sides.
    if (a->GetID() != b->GetID() || a->GetNumParts() != b->GetNumParts())
        return false;
    for (int i = 0; i < a->GetNumParts(); ++i)
        if (!SamePart(a->GetPart(i), b->GetPart(i)))
            return false;
    return true;
}

// The per-part entries of two results, each pair compared.
template <class Result, class Part, class Same>
bool SameParts(const Result& a, const Result& b, Part part, Same same)
{
    // The caller supplies how to fetch entry i and how to compare two entries; the walk and the
    // treatment of gaps are shared. Entries are paired by part index, so the counts have to match
    // first.
    if (a.GetNumParts() != b.GetNumParts())
        return false;
    for (int i = 0; i < a.GetNumParts(); ++i)
    {
        const auto* pa = part(a, i);
        const auto* pb = part(b, i);
        if (!pa || !pb)
        {
            // Two gaps at the same index match, while a gap against an entry is a difference. The
            // same() callback is therefore only given entries that exist.
            if (!pa != !pb)
                return false;
            continue;
        }
        if (!same(*pa, *pb))
            return false;
    }
    return true;
}

bool SameScalar(const XJDataScalarResult& a, const XJDataScalarResult& b)
{
    return SameParts(
        a, b, [](const XJDataScalarResult& r, int i) { return r.GetPartResult(i); },
        [](const XJDataPartScalarResult& pa, const XJDataPartScalarResult& pb)
        {
            // Equal numbers under another mapping are another result, so the mapping is compared
            // before the values. Node averages may be missing on both sides and still match.
            return pa.GetMapping() == pb.GetMapping() &&
                   SameArray(pa.GetValues(), pb.GetValues()) &&
                   SameArray(pa.GetNodeAverageValues(), pb.GetNodeAverageValues());
        });
}

bool SameVector(const XJDataVectorResult& a, const XJDataVectorResult& b)
{
    return SameParts(
        a, b, [](const XJDataVectorResult& r, int i) { return r.GetPartResult(i); },
        [](const XJDataPartVectorResult& pa, const XJDataPartVectorResult& pb)
        {
            return pa.GetMapping() == pb.GetMapping() &&
                   SameArray(pa.GetVectors(), pb.GetVectors()) &&
                   SameArray(pa.GetNodeAverageVectors(), pb.GetNodeAverageVectors());
        });
}

bool SameDisplacements(const XJDataDisplacements& a, const XJDataDisplacements& b)
{
    return SameParts(
        a, b, [](const XJDataDisplacements& r, int i) { return r.GetPartDisplacements(i); },
        [](const XJDataPartDisplacements& pa, const XJDataPartDisplacements& pb)
        { return SameNodes(pa.GetNodes(), pb.GetNodes()); });
}

bool SameVisibility(const XJDataVisibilityResult& a, const XJDataVisibilityResult& b)
{
    return SameParts(
        a, b, [](const XJDataVisibilityResult& r, int i) { return r.GetPartResult(i); },
        [](const XJDataPartVisibilityResult& pa, const XJDataPartVisibilityResult& pb)
        { return SameArray(pa.GetVisibility(), pb.GetVisibility()); });
}

bool SameTransformations(const XJDataTransformations& a, const XJDataTransformations& b)
{
    // Matrices are paired by index; a null matrix matches only another null one, which
    // SameMatrix() settles.
    if (a.GetNumMatrices() != b.GetNumMatrices())
        return false;
    for (int i = 0; i < a.GetNumMatrices(); ++i)
        if (!SameMatrix(a.GetMatrix(i), b.GetMatrix(i)))
            return false;
    return true;
}

bool SameElementResult(const XJDataElementResult& a, const XJDataElementResult& b)
{
    return SameParts(
        a, b, [](const XJDataElementResult& r, int i) { return r.GetPartResult(i); },
        [](const XJDataPartElementResult& pa, const XJDataPartElementResult& pb)
        {
            // A part holds two separate lists, the 1D and the 3D items. Both counts must agree
            // before either is walked, since each loop indexes pb with the count of pa.
            if (pa.GetNum1DItems() != pb.GetNum1DItems() ||
                pa.GetNum3DItems() != pb.GetNum3DItems())
                return false;
            for (int i = 0; i < pa.GetNum1DItems(); ++i)
            {
                const XJDataElementResult1D* x = pa.Get1DItem(i);
                const XJDataElementResult1D* y = pb.Get1DItem(i);
                if (!x || !y)
                {
                    if (!x != !y)
                        return false;
                    continue;
                }
                if (!SameArray(&x->GetPositions(), &y->GetPositions()) ||
                    !SameArray(&x->GetValues(), &y->GetValues()))
                    return false;
            }
            for (int i = 0; i < pa.GetNum3DItems(); ++i)
            {
                const XJDataElementResult3D* x = pa.Get3DItem(i);
                const XJDataElementResult3D* y = pb.Get3DItem(i);
                if (!x || !y)
                {
                    if (!x != !y)
                        return false;
                    continue;
                }
                if (x->GetNumEntries() != y->GetNumEntries() ||
                    x->GetNumKinds() != y->GetNumKinds())
                    return false;
                // Position and vector are handed out as references to single items and not as
                // arrays, so each is compared as an array of length 1.
                for (int k = 0; k < x->GetNumEntries(); ++k)
                    if (!SameItems(&x->GetPosition(k), &y->GetPosition(k), 1) ||
                        !SameItems(&x->GetVector(k), &y->GetVector(k), 1))
                        return false;
                // Kinds have a count of their own, which need not equal the number of entries,
                // hence the separate loop.
                for (int k = 0; k < x->GetNumKinds(); ++k)
                    if (x->GetKind(k) != y->GetKind(k))
                        return false;
            }
            return true;
        });
}

// One list of a model's results against the other model's: as many, each
// found by its key and equal.
template <class Count, class At, class Find, class Same>
bool SameList(const XJDataFEMModel& a, const XJDataFEMModel& b, Count count, At at, Find find,
              Same same)
{
    // Equal counts, with each item of a found in b, make the lists equal as long as no key repeats
    // within a list. Order does not matter: keys {3, 5} against {5, 3} pass if the items are
    // equal.
    if (count(a) != count(b))
        return false;
    for (int i = 0; i < count(a); ++i)
    {
        const auto* x = at(a, i);
        const auto* y = x ? find(b, *x) : nullptr;
        if (!x)
            continue;
        if (!y || !same(*x, *y))
            return false;
    }
    return true;
}

// Geometries shared by several states are compared once.
using GeometryPairs = std::map<std::pair<const void*, const void*>, bool>;

bool SameModel(const XJDataFEMModel& a, const XJDataFEMModel& b, GeometryPairs& geometries)
{
    if (a.GetID() != b.GetID())
        return false;
    // The key is the pair of addresses, which is valid only while both geometries live;
    // ReadLoadedStatesAgain() holds the old and the new states during the whole comparison. If 50
    // states share one geometry and its new reading is shared as well, the arrays are compared
    // once and the answer is looked up 49 times.
    const auto pair = std::make_pair(static_cast<const void*>(a.GetGeometry()),
                                     static_cast<const void*>(b.GetGeometry()));
    auto known = geometries.find(pair);
    // Unequal pairs are remembered as well. The insertion may throw std::bad_alloc, which
    // ReadLoadedStatesAgain() turns into "not the same".
    if (known == geometries.end())
        known = geometries.emplace(pair, SameGeometry(a.GetGeometry(), b.GetGeometry())).first;
    if (!known->second)
        return false;
    using M = XJDataFEMModel;
    // Each call gives SameList() the count, the access by index, the look-up by key and the
    // comparison for one kind of result. The chain ends at the first kind that differs.
    return SameList(
               a, b, [](const M& m) { return m.GetNumScalarResults(); },
               [](const M& m, int i) { return m.GetScalarResult(i); },
               [](const M& m, const XJDataScalarResult& r)
               { return m.GetScalarResultByID(r.GetResultID()); },
               SameScalar) &&
           SameList(
               a, b, [](const M& m) { return m.GetNumVectorResults(); },
               [](const M& m, int i) { return m.GetVectorResult(i); },
               [](const M& m, const XJDataVectorResult& r)
               { return m.GetVectorResultByID(r.GetResultID()); },
               SameVector) &&
           SameList(
               a, b, [](const M& m) { return m.GetNumElementResults(); },
               [](const M& m, int i) { return m.GetElementResult(i); },
               [](const M& m, const XJDataElementResult& r)
               { return m.GetElementResultByID(r.GetResultID()); },
               SameElementResult) &&
           SameList(
               a, b, [](const M& m) { return m.GetNumDisplacements(); },
               [](const M& m, int i) { return m.GetDisplacements(i); },
               [](const M& m, const XJDataDisplacements& r)
               { return m.GetDisplacementsByID(r.GetID()); },
               SameDisplacements) &&
           SameList(
               a, b, [](const M& m) { return m.GetNumTransformations(); },
               [](const M& m, int i) { return m.GetTransformations(i); },
               [](const M& m, const XJDataTransformations& r)
               { return m.GetTransformationsByID(r.GetID()); },
               SameTransformations) &&
           SameList(
               a, b, [](const M& m) { return m.GetNumVisibilityResults(); },
               [](const M& m, int i) { return m.GetVisibilityResult(i); },
               [](const M& m, const XJDataVisibilityResult& r)
               { return m.GetVisibilityResultByID(r.GetID()); },
               SameVisibility);
}

bool SameState(const XJDataState& a, const XJDataState& b, GeometryPairs& geometries)
{
    // Models are matched by ID below, so their order may differ, unlike that of the parts in a
    // geometry. The caller passes the same geometries map for all states, which is what makes
    // sharing pay off.
    if (a.GetID() != b.GetID() || a.GetNumFEMModels() != b.GetNumFEMModels())
        return false;
    for (int m = 0; m < a.GetNumFEMModels(); ++m)
    {
        const XJDataFEMModel* x = a.GetFEMModel(m);
        const XJDataFEMModel* y = x ? b.GetFEMModelByID(x->GetID()) : nullptr;
        if (x && (!y || !SameModel(*x, *y, geometries)))
            return false;
    }
    return true;
}

} // namespace XJDatabaseReloadImpl

XJDatabase::FileStamp XJDatabase::StampOf(const std::string& name)
{
    FileStamp stamp;
    stamp.name = name;
    struct stat info;
    // A file that cannot be looked at is no error: the stamp goes back with only the name filled
    // in.
    if (::stat(name.c_str(), &info) != 0)
        return stamp;
    stamp.present = true;
    // Device and inode together identify the file itself, so another file moved into place under
    // the same name is noticed even if its size and times agree.
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    stamp.size = static_cast<long long>(info.st_size);
    // Seconds and nanoseconds become one number: 12 s and 5 ns give 12000000005. The seconds are
    // widened to long long first; 64 bits reach about 292 years either side of 1970.
    stamp.modified =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    // The status change time also moves when a modification time is put back by hand, so a
    // rewritten file with its old mtime restored still shows up.
    stamp.changed =
        static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
    return stamp;
}

bool XJDatabase::NoteFileStamps()
{
    // The list is replaced as a whole. Its order is that of GetReadFileNames(), on which
    // SameFilesAsStamped() relies when it pairs entries by index.
    m_fileStamps.clear();
    try
    {
        const XJStringArray names = GetReadFileNames();
        for (int i = 0; i < names.GetNumItems(); ++i)
            m_fileStamps.push_back(StampOf(std::string(~names[i])));
    }
    catch (const std::bad_alloc&)
    {
        // Half a list would name fewer files than the database reads.
        m_fileStamps.clear();
        return SetAllocError(XJ_ERROR_LOCATION("XJDatabase::Open()"));
    }
    return true;
}

bool XJDatabase::FilesAsStamped() const
{
    // Nothing noted (a database filled in memory, or a cache that served
    // the open): nothing can be told, so nothing is taken as unchanged.
    if (m_fileStamps.empty() || !m_pInterface)
        return false;
    try
    {
        // Building the names and stamps can throw, so the comparison has a method of its own and
        // this one turns the exception into an answer.
        return SameFilesAsStamped();
    }
    catch (const std::bad_alloc&)
    {
        // Untold: what was loaded is read again and compared.
        return false;
    }
}

bool XJDatabase::SameFilesAsStamped() const
{
    const XJStringArray names = GetReadFileNames();
    // Another number of names means that other files are read now. The check also keeps i within
    // m_fileStamps.
    if (static_cast<size_t>(names.GetNumItems()) != m_fileStamps.size())
        return false;
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        const FileStamp& before = m_fileStamps[static_cast<size_t>(i)];
        const FileStamp now = StampOf(std::string(~names[i]));
        // A file that has vanished or appeared since differs in present, and the same files in
        // another order differ in name; both count as changed.
        if (now.name != before.name || now.present != before.present)
            return false;
        // A source that is no file on this disk (a remote analysis, one
        // made in memory) cannot be looked at: it is taken as it was.
        if (!now.present)
            continue;
        if (now.device != before.device || now.inode != before.inode || now.size != before.size ||
            now.modified != before.modified || now.changed != before.changed)
            return false;
    }
    return true;
}

// Holds on to the loaded states and notes what each contains, empties the list, loads each state
// again through AddState(), then compares old and new. If all are equal the old objects go back
// into the list, otherwise the new ones stay. With no states loaded it changes nothing in the list
// and returns true.
bool XJDatabase::ReadLoadedStatesAgain(XJProgress* progress)
{
    using namespace XJDatabaseReloadImpl;
    const XJString location = XJ_ERROR_LOCATION("XJDatabase::Reload()");
    const int n = m_apStates.GetNumItems();
    std::vector<XJRef<XJDataState>> loaded;
    std::vector<StateRequest> requests;
    try
    {
        // Both vectors get their full size here. The emplace_back() calls below then need no
        // allocation outside the try block, and no request moves after its spec has been pointed
        // at its own lists.
        loaded.reserve(static_cast<size_t>(n));
        requests.resize(static_cast<size_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        return SetAllocError(location);
    }
    for (int i = 0; i < n; ++i)
    {
        // This reference keeps the old state alive once m_apStates is emptied; its ID, the
        // comparison and a possible return to the list all need it. Null slots are stored too, so
        // index i fits loaded and requests alike.
        loaded.emplace_back(m_apStates[i]);
        if (m_apStates[i])
            BuildRequest(*m_apStates[i], *m_pMetaData, requests[static_cast<size_t>(i)]);
    }
    // The states are read again in their order, each as a new one, so that
    // a geometry two of them share is read once.
    m_apStates.RemoveFrom(0);
    m_iLastStateInfoIndex = -1;
    for (int i = 0; i < n; ++i)
    {
        const XJDataState* state = loaded[static_cast<size_t>(i)].Get();
        if (!state)
            continue;
        // Each state gets an equal share of the progress: with n = 3 the ranges are 0 to 33, 33 to
        // 66 and 66 to 100. Inside the loop n is at least 1, so the division is defined.
        const XJIntRange saved = XJProgress::PushRange(progress, 100 * i / n, 100 * (i + 1) / n);
        const bool read =
            AddState(state->GetID(), requests[static_cast<size_t>(i)].spec, false, progress);
        // Restored before the outcome is looked at, so that the failure path leaves the caller's
        // range as it was too.
        XJProgress::PopRange(progress, saved);
        if (!read)
        {
            // Whatever is kept now would be the old file's data under the
            // new file's name.
            Clear();
            return PushError(location, kErrFileRead,
                             "Error reloading database, the changed file could not be read "
                             "again.");
        }
    }
    // A null slot was skipped when reading, which leaves the new list shorter than loaded; the
    // sizes then differ and the new states are kept. Equal sizes let one index serve both lists
    // below.
    bool same = m_apStates.GetNumItems() == static_cast<int>(loaded.size());
    try
    {
        GeometryPairs geometries;
        for (int i = 0; same && i < m_apStates.GetNumItems(); ++i)
        {
            const XJDataState* before = loaded[static_cast<size_t>(i)].Get();
            const XJDataState* now = m_apStates[i];
            // The loop condition tests same, so the first difference ends the comparison.
            same = before && now && SameState(*before, *now, geometries);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Untold: the states read again serve as well.
        same = false;
    }
    if (!same)
    {
        // Set on this path only: the list now holds new objects, and a pointer to a state from
        // before no longer leads to what the database holds.
        m_bReadAgainAtReload = true;
        return true;
    }
    // The file holds what was loaded: the loaded objects, and all that
    // holds on to them, stay.
    m_apStates.RemoveFrom(0);
    // The local references end with this method, so the old states have to be back in the list
    // before it returns.
    for (const XJRef<XJDataState>& state : loaded)
        if (m_apStates.Add(state.Get()) < 0)
            return SetError(location, kErrAllocationFailed);
    return true;
}
