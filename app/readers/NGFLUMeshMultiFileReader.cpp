/*
 * Presents the case files of one folder as a single database with one data state per file. Init
 * makes a sub-reader for each case file, and the position of that sub-reader in m_subReaders is
 * the key to everything after it. GetMetaData takes the first sub-reader's metadata as the base,
 * appends one state for each further file and stores the id of the first data state. Requests for
 * results, displacements and queries subtract that id to find their sub-reader, so they need
 * GetMetaData to have run. Geometry is found through the geometry key instead, which is the
 * position plus one.
 */
#include "NGFLUMeshMultiFileReader.h"
#include "NGFamilyNames.h"
#include "NGReaderRecord.h"

#include "XJOError.h"
#include "XJOPath.h"

#include <QDir>
#include <QFileInfo>

#include <new>
#include <string>

// The base class's factory is defined here because it has to know the derived type. The multi-file
// switch is read at the moment of creation, so a reader that already exists keeps its kind. Null
// is returned when memory runs out.
XJFEMReader* NGFLUMeshFileReader::CreateInstance()
{
    if (GetMultiFileReading())
        return new (std::nothrow) NGFLUMeshMultiFileReader();
    return new (std::nothrow) NGFLUMeshFileReader();
}

NGFLUMeshMultiFileReader::NGFLUMeshMultiFileReader() : m_iFirstDataStateID(0) {}

NGFLUMeshMultiFileReader::~NGFLUMeshMultiFileReader()
{
    // The qualified name fixes which Close runs: virtual dispatch inside a destructor does not
    // reach a class derived from this one.
    NGFLUMeshMultiFileReader::Close();
}

NGFLUMeshFileReader* NGFLUMeshMultiFileReader::CreateSubReader()
{
    // Makes the plain reader directly and not through CreateInstance, which would give another
    // multi-file reader while the switch is on, and that one would list the same folder again.
    return new (std::nothrow) NGFLUMeshFileReader();
}

bool NGFLUMeshMultiFileReader::Init(const XJStringArray& fileNames, XJProgress*)
{
    if (fileNames.GetNumItems() < 1)
        return SetError(Location("NGFLUMeshMultiFileReader::Init", __LINE__), kErrFileOpen);
    // Only the folder of the first name counts: any file of it opens the same
    // database.
    const QDir folder = QFileInfo(QString::fromLocal8Bit(~fileNames[0])).absoluteDir();
    // The order of this listing becomes the order of the states. It compares names character by
    // character without regard to case, so run10.cas comes before run2.cas; numbers need leading
    // zeros to sort by value.
    const QStringList cases = folder.entryList(QStringList() << QStringLiteral("*.cas"),
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Drops the sub-readers of an earlier opening; without this the new files would be appended
    // behind the old ones and every position would be shifted.
    Close();
    m_sFolder = folder.absolutePath().toLocal8Bit().constData();
    for (const QString& name : cases)
    {
        const XJString casePath(folder.absoluteFilePath(name).toLocal8Bit().constData());
        // The data file is looked for beside its case under the same stem: run1.cas leads to
        // run1.dat.
        XJString dataPath = casePath;
        XJFileReplaceExtension(dataPath, "dat");
        std::unique_ptr<NGFLUMeshFileReader> sub(CreateSubReader());
        if (!sub)
            return SetError(Location("NGFLUMeshMultiFileReader::Init", __LINE__),
                            kErrAllocationFailed);
        XJStringArray one;
        one.Add(casePath);
        // The case has to be opened first, since the data file is then added to the same
        // sub-reader. A missing data file is no error at this point; GetMetaData refuses the
        // sub-reader later if it reports fewer than two states.
        if (!sub->Init(one, nullptr))
            return SetError(Location("NGFLUMeshMultiFileReader::Init", __LINE__), kErrFileOpen);
        if (QFileInfo::exists(QString::fromLocal8Bit(~dataPath)))
        {
            XJStringArray data;
            data.Add(dataPath);
            if (!sub->InitWithFileType(data, kNGReaderFluentMesh, nullptr))
                return SetError(Location("NGFLUMeshMultiFileReader::Init", __LINE__), kErrFileOpen);
        }
        // Only a sub-reader that opened completely gets into the list; one that fails is freed by
        // its unique_ptr on return.
        m_subReaders.push_back(std::move(sub));
    }
    // A folder without case files also ends here with an empty list, which GetMetaData answers
    // with an error.
    return true;
}

bool NGFLUMeshMultiFileReader::GetReadFileNames(XJStringArray* fileNames) const
{
    if (!fileNames || m_subReaders.empty())
        return false;
    for (const auto& sub : m_subReaders)
        sub->GetReadFileNames(fileNames);
    return true;
}

bool NGFLUMeshMultiFileReader::IsFamilyMemberName(const XJString& fileName) const
{
    std::string name;
    // The list is tested first because Close empties it but leaves m_sFolder as it was; a closed
    // reader therefore claims no names.
    if (m_subReaders.empty() || !NGInFolder(m_sFolder, fileName, name))
        return false;
    const QString text = QString::fromLocal8Bit(name.c_str());
    // The folder's listing takes case files whatever the case of their
    // extension; a case's data file is its name with ".dat".
    if (text.endsWith(QStringLiteral(".cas"), Qt::CaseInsensitive))
        return true;
    // This comparison respects case because Init builds the name of the data file with a
    // lower-case "dat".
    if (!text.endsWith(QStringLiteral(".dat")))
        return false;
    const QDir folder(QString::fromLocal8Bit(~m_sFolder));
    // Cuts the four characters of ".dat": run1.dat gives run1, and the name counts as a member if
    // the folder holds run1.cas.
    const QString stem = text.left(text.size() - 4);
    return !folder.entryList(QStringList() << stem + QStringLiteral(".cas"), QDir::Files).isEmpty();
}

bool NGFLUMeshMultiFileReader::Close()
{
    // Closes this object's own part at the level of NGVdmFrontEnd; the sub-readers are then closed
    // one by one before they are destroyed. The first data state id stays set, but with an empty
    // list SubReaderOfState finds nothing for any id.
    NGVdmFrontEnd::Close();
    for (auto& sub : m_subReaders)
        sub->Close();
    m_subReaders.clear();
    return true;
}

void NGFLUMeshMultiFileReader::CopyStateInfo(const XJFRStateInfo& from, XJFRStateInfo& to)
{
    XJIntArray ids, keys;
    // A source without geometry links leaves those of the target alone. The id copied below is the
    // sub-reader's own, so a caller that merges states must set the new id and link after this
    // call.
    if (from.GetGeometries(&ids, &keys))
        to.SetGeometries(&ids, &keys);
    to.m_bGroup = from.m_bGroup;
    to.m_iID = from.m_iID;
    to.m_sName = from.m_sName;
    to.m_iParentID = from.m_iParentID;
    to.m_iReferenceType = from.m_iReferenceType;
    to.m_fReferenceValue = from.m_fReferenceValue;
    to.SetResultIDs(from.GetResultIDs());
}

namespace ng_flu_multi_file
{
// Every state reads the results of sub-reader 0's list: a file with other
// results would hand out values under the wrong names.
bool SameResults(const XJFRMetaData& a, const XJFRMetaData& b)
{
    // Compares pairwise by position, so the same results in a different order count as different:
    // ids 1, 2 against 2, 1 are refused.
    if (a.m_apResultInfo.GetNumItems() != b.m_apResultInfo.GetNumItems())
        return false;
    for (int i = 0; i < a.m_apResultInfo.GetNumItems(); i++)
        if (a.m_apResultInfo[i]->m_iID != b.m_apResultInfo[i]->m_iID ||
            !(a.m_apResultInfo[i]->m_sName == b.m_apResultInfo[i]->m_sName))
            return false;
    return true;
}

bool Link(XJFRStateInfo& state, int geometryID, int key)
{
    // The link is a single pair of geometry id and key. All merged states share the id, and the
    // key tells which file the mesh comes from.
    XJIntArray ids, keys;
    if (!ids.Add(geometryID) || !keys.Add(key))
        return false;
    state.SetGeometries(&ids, &keys);
    return true;
}
} // namespace ng_flu_multi_file

bool NGFLUMeshMultiFileReader::GetMetaData(XJFRMetaData* metaData, XJProgress*)
{
    const char* where = "NGFLUMeshMultiFileReader::GetMetaData";
    if (m_subReaders.empty() || !metaData)
        return SetError(Location(where, __LINE__), kErrFEMInterface);
    // The first sub-reader writes straight into the caller's object, so after a later failure that
    // object already holds the first file's metadata.
    if (!m_subReaders[0]->GetMetaData(metaData, nullptr))
        return SetErrorFromObject(Location(where, __LINE__), *m_subReaders[0]);
    // A case without a data state has nothing to merge.
    if (metaData->m_apStateInfo.GetNumItems() < 2 || metaData->m_apGeometryInfo.GetNumItems() < 1)
        return SetError(Location(where, __LINE__), kErrFEMInterface);
    const int geometryID = metaData->m_apGeometryInfo[0]->m_iID;
    // The other files are read and checked in full before the state list is touched, so an
    // inconsistent file is refused before any state is relinked or appended.
    std::vector<std::unique_ptr<XJFRMetaData>> others;
    for (size_t k = 1; k < m_subReaders.size(); k++)
    {
        std::unique_ptr<XJFRMetaData> other(new (std::nothrow) XJFRMetaData());
        if (!other)
            return SetError(Location(where, __LINE__), kErrAllocationFailed);
        if (!m_subReaders[k]->GetMetaData(other.get(), nullptr))
            return SetErrorFromObject(Location(where, __LINE__), *m_subReaders[k]);
        if (other->m_apStateInfo.GetNumItems() < 2 ||
            !ng_flu_multi_file::SameResults(*metaData, *other))
            return SetError(Location(where, __LINE__), kErrInconsistentData);
        others.push_back(std::move(other));
    }
    // Index 1 is the data state of a file; the entry at index 0 stays as the first sub-reader
    // delivered it.
    XJFRStateInfo* first = metaData->m_apStateInfo[1];
    if (!ng_flu_multi_file::Link(*first, geometryID, 1))
        return SetError(Location(where, __LINE__), kErrAllocationFailed);
    m_iFirstDataStateID = first->m_iID;
    for (size_t k = 0; k < others.size(); k++)
    {
        // Sub-reader k + 1 stands behind others[k]. With a first data state id of 2 and three
        // files, the states get ids 2, 3, 4 and geometry keys 1, 2, 3.
        XJFRStateInfo* state = new (std::nothrow) XJFRStateInfo();
        if (!state)
            return SetError(Location(where, __LINE__), kErrAllocationFailed);
        CopyStateInfo(*others[k]->m_apStateInfo[1], *state);
        // Has to follow CopyStateInfo, which brought in the id the state has inside its own file.
        state->m_iID = m_iFirstDataStateID + (int)k + 1;
        if (!ng_flu_multi_file::Link(*state, geometryID, (int)k + 2) ||
            !NGVdmAppend(metaData->m_apStateInfo, state))
            return SetError(Location(where, __LINE__), kErrAllocationFailed);
    }
    return true;
}

NGFLUMeshFileReader* NGFLUMeshMultiFileReader::SubReaderOfState(int stateID) const
{
    // Turns a merged id back into a position: with a first id of 2, id 4 gives sub-reader 2. Ids
    // below the first, such as that of the entry before the data state, and ids past the last file
    // give null.
    const long k = (long)stateID - m_iFirstDataStateID;
    if (k < 0 || k >= (long)m_subReaders.size())
        return nullptr;
    return m_subReaders[(size_t)k].get();
}

bool NGFLUMeshMultiFileReader::GetGeometry(const XJFRGeometryRequest& request,
                                           XJFRGeometry* geometry, XJProgress* progress)
{
    // Keys count from 1, as GetMetaData assigned them: key 3 is sub-reader 2. A key outside the
    // list gives false without an error being set here.
    const int k = request.m_iGeometryKey - 1;
    if (k < 0 || k >= (int)m_subReaders.size())
        return false;
    return m_subReaders[(size_t)k]->GetGeometry(request, geometry, progress);
}

bool NGFLUMeshMultiFileReader::GetResults(const XJFRResultRequest& request, XJFRResults* results,
                                          XJProgress* progress)
{
    NGFLUMeshFileReader* sub = SubReaderOfState(request.m_iStateID);
    if (!sub)
        return false;
    // Every sub-reader knows its own data state under the first id.
    XJFRResultRequest own(request);
    // The request is copied because the caller's is const. With a first id of 2, merged state 4 is
    // asked of sub-reader 2 as its state 2.
    own.m_iStateID = m_iFirstDataStateID;
    return sub->GetResults(own, results, progress);
}

bool NGFLUMeshMultiFileReader::GetDisplacements(const XJFRResultRequest& request,
                                                XJFRDisplacements* displacements,
                                                XJProgress* progress)
{
    // Uses the same id translation as GetResults; the two have to stay in step.
    NGFLUMeshFileReader* sub = SubReaderOfState(request.m_iStateID);
    if (!sub)
        return false;
    XJFRResultRequest own(request);
    own.m_iStateID = m_iFirstDataStateID;
    return sub->GetDisplacements(own, displacements, progress);
}

bool NGFLUMeshMultiFileReader::GetSet(int setID, XJFRSet* set, XJProgress* progress)
{
    // All case files share the mesh of the first; so do their sets.
    return !m_subReaders.empty() && m_subReaders[0]->GetSet(setID, set, progress);
}

bool NGFLUMeshMultiFileReader::QueryResult(const XJFRQueryRequest& request,
                                           XJFRDataValueCollection* values, XJProgress* progress)
{
    if (!values)
        return false;
    // One query per state, to the reader of that state; its answers carry
    // the merged state id again.
    for (int i = 0; i < request.m_aiStateIDs.GetNumItems(); i++)
    {
        const int stateID = request.m_aiStateIDs[i];
        NGFLUMeshFileReader* sub = SubReaderOfState(stateID);
        if (!sub)
            return false;
        XJFRQueryRequest own(request);
        // Everything else in the request is kept; only the list of states is replaced by the one
        // id the sub-reader knows.
        own.m_aiStateIDs.Free();
        if (!own.m_aiStateIDs.Add(m_iFirstDataStateID))
            return false;
        // Answers are gathered apart from the caller's collection so that each can be relabelled
        // before it is added.
        XJFRDataValueCollection answers;
        if (!sub->QueryResult(own, &answers, progress))
            return false;
        for (int v = 0; v < answers.GetNumValues(); v++)
        {
            XJFRDataValue value = *answers.GetValue(v);
            value.m_iStateID = stateID;
            if (values->AddValue(value) < 0)
                return false;
        }
    }
    return true;
}
