#include "XJOCachingDatabase.h"

#include "XJOClock.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOIdArrays.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOView.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXJFxInterface.h"
#include "XJOXmlDocument.h"

#include <cstdio>
#include <new>

namespace XJCachingDatabaseImpl
{
const char* const kStatusEntry = "CacheFileStatus.xml";
const char* const kStatusRoot = "CacheFileStatus";
const char* const kMetaDataEntry = "CacheMetaData.xml";
// The same in every status document.
const char* const kStatusNamespace = "urn:corvex-pelta:cache-status";

bool Contains(const XJIntArray& list, int id)
{
    return list.Find(id) >= 0;
}

// Negative IDs ask for nothing; every other one must be cached.
bool AllCached(const XJIntArray* requested, const XJIntArray& cached)
{
    for (int i = 0; requested && i < requested->GetNumItems(); ++i)
        if ((*requested)[i] >= 0 && !Contains(cached, (*requested)[i]))
            return false;
    return true;
}

// The section of a pair does not matter: the cache holds what the view
// showed of a result.
bool AllCached(const XJResultIDArray* requested, const XJIntArray& cached)
{
    for (int i = 0; requested && i < requested->GetNumItems(); ++i)
    {
        const int id = requested->Get(i).resultID;
        if (id >= 0 && !Contains(cached, id))
            return false;
    }
    return true;
}
} // namespace XJCachingDatabaseImpl

XJCachingDatabase::XJCachingDatabase()
    : m_bUseCache(false), m_pCacheInterface(nullptr), m_pSourceInterface(nullptr),
      m_bSavedPreComputed(false)
{
    SetClassName("XJCachingDatabase");
}

XJCachingDatabase::~XJCachingDatabase()
{
    // The base deletes the current interface: the source's, after this.
    DropCacheInterface();
}

XJString XJCachingDatabase::GetCacheFileName(const XJString& sourceFile)
{
    return XJFileGetDirectory(sourceFile, true) + XJFileGetFileName(sourceFile, false) +
           "_cache.xjfx";
}

void XJCachingDatabase::DropCacheInterface()
{
    if (m_pCacheInterface)
    {
        if (GetInterface() == m_pCacheInterface)
            ExchangeInterface(m_pSourceInterface);
        delete m_pCacheInterface;
        m_pCacheInterface = nullptr;
    }
    m_aiCachedStateIDs.Free();
    m_aiCachedScalarIDs.Free();
    m_aiCachedVectorIDs.Free();
    m_aiCachedDisplacementIDs.Free();
}

bool XJCachingDatabase::Open(XJProgress* progress)
{
    using namespace XJCachingDatabaseImpl;
    if (!m_bUseCache)
        return XJDatabase::Open(progress);

    XJClockTimer timer;
    PostDebugMessage("XJCachingDatabase::Open() called. Database ID: %d", GetID());
    // Opened again without a Close: start from the source.
    DropCacheInterface();
    if (GetFileNames().GetNumItems() == 0)
        return XJDatabase::Open(progress);
    const XJString source = GetFileNames()[0];
    const XJString cacheName = GetCacheFileName(source);
    if (!XJFileAccess(cacheName, 0))
        return XJDatabase::Open(progress);

    XJXmlDocument cachedMetaData(false);
    bool valid = false;
    {
        XJFxAccess archive;
        valid = archive.Open(cacheName, 1) && ReadCacheFileStatus(&archive, source) &&
                archive.ReadXmlFile(kMetaDataEntry, &cachedMetaData);
        archive.Close();
    }
    if (!valid)
        return XJDatabase::Open(progress);

    // A swap back needs the source's interface, which the data manager
    // normally gave already.
    if (!GetInterface() && GetDataManager())
    {
        const int kind = GetDataManager()->FindInterfaceKind(GetFileNames());
        if (kind != 0)
            SetInterface(GetDataManager()->CreateInterface(kind));
    }
    if (!GetInterface())
        return XJDatabase::Open(progress);

    const XJString location = XJ_ERROR_LOCATION("XJCachingDatabase::Open");
    XJCorvexAPIInstance* instance =
        GetDataManager() ? GetDataManager()->GetAPIInstance() : XJAPIGetInstance();
    m_pCacheInterface = new (std::nothrow) XJDataXJFxInterface(instance);
    if (!m_pCacheInterface)
        return SetError(location, kErrAllocationFailed);

    XJStringArray cacheNames;
    cacheNames.Add(cacheName);
    if (!m_pCacheInterface->Open(cacheNames, nullptr))
    {
        SetErrorFromObject(location, *m_pCacheInterface, "Error opening cache XJFx file");
        DropCacheInterface();
        return false;
    }
    if (!TakeCacheInterface(location, &cachedMetaData))
        return false;
    PostDebugMessage("Database opened. Time used: %s", ~timer.FormatElapsedSeconds());
    return true;
}

bool XJCachingDatabase::TakeCacheInterface(const XJString& location, const TiXmlNode* metaData)
{
    XJDatabaseMetaData* meta = GetMetaData();
    meta->Clear();
    if (!m_pCacheInterface->GetMetaData(meta, 0))
    {
        SetErrorFromObject(location, *m_pCacheInterface);
        DropCacheInterface();
        return false;
    }
    meta->GetStateIDs(&m_aiCachedStateIDs);
    meta->GetScalarResultIDs(&m_aiCachedScalarIDs);
    meta->GetVectorResultIDs(&m_aiCachedVectorIDs);
    meta->GetDisplacementResultIDs(&m_aiCachedDisplacementIDs);

    // The source's own metadata, texts and all, replaces what the cache's
    // reader made of the exported case.
    if (!meta->ReadXml(metaData))
    {
        SetError(location, kErrInconsistentData, "Error setting the cached meta data");
        DropCacheInterface();
        return false;
    }
    // The archive holds the one model the view showed; the case it hands
    // out must name it as the source's metadata does, or the case asks for
    // a model this database does not know and draws nothing.
    for (int i = 0; i < meta->m_apFEMModelInfo.GetNumItems(); ++i)
        if (const XJDataFEMModelInfo* model = meta->m_apFEMModelInfo[i])
        {
            m_pCacheInterface->SetModelID(model->m_iID);
            break;
        }
    ApplyDefaultDisplacementScaleFactors();
    m_bSavedPreComputed = meta->m_bPreComputedFeatures == 1;
    // What the cache holds was drawn once already: frames take it as is.
    meta->m_bPreComputedFeatures = 1;

    if (GetInterface() != m_pCacheInterface)
        m_pSourceInterface = ExchangeInterface(m_pCacheInterface);
    return true;
}

bool XJCachingDatabase::SetCacheInterface(XJDataXJFxInterface* cacheInterface,
                                          const TiXmlNode* metaData)
{
    const XJString location = XJ_ERROR_LOCATION("XJCachingDatabase::SetCacheInterface()");
    if (cacheInterface != m_pCacheInterface)
    {
        DropCacheInterface();
        m_pCacheInterface = cacheInterface;
    }
    if (!m_pCacheInterface)
        return SetError(location, kErrInconsistentData,
                        "Both caching and original interface needs to be present");
    return TakeCacheInterface(location, metaData);
}

bool XJCachingDatabase::Close()
{
    if (m_pCacheInterface)
        m_pCacheInterface->Close();
    DropCacheInterface();
    m_pSourceInterface = nullptr;
    return XJDatabase::Close();
}

bool XJCachingDatabase::CanServeFromCache(int stateID, const XJDataStateLoadSpec& request,
                                          bool reload) const
{
    using XJCachingDatabaseImpl::AllCached;
    return !reload && XJCachingDatabaseImpl::Contains(m_aiCachedStateIDs, stateID) &&
           AllCached(request.m_pScalarResultIDs, m_aiCachedScalarIDs) &&
           AllCached(request.m_pVectorResultIDs, m_aiCachedVectorIDs) &&
           AllCached(request.m_pDisplacementIDs, m_aiCachedDisplacementIDs);
}

bool XJCachingDatabase::AddState(int stateID, const XJDataStateLoadSpec& request, bool reload,
                                 XJProgress* progress)
{
    if (!m_pCacheInterface)
        return XJDatabase::AddState(stateID, request, reload, progress);
    if (CanServeFromCache(stateID, request, reload) &&
        XJDatabase::AddState(stateID, request, reload, progress))
        return true;
    if (!SwapToOriginalInterface())
        return false;
    return XJDatabase::AddState(stateID, request, true, progress);
}

bool XJCachingDatabase::SwapToOriginalInterface()
{
    const XJString location = XJ_ERROR_LOCATION("XJCachingDatabase::SwapToOriginalInterface()");
    if (!m_pCacheInterface || !m_pSourceInterface)
        return SetError(location, kErrInconsistentData,
                        "Both caching and original interface needs to be present");

    // A source that cannot be reached leaves the cache serving what it
    // holds: it may be the only copy at hand.
    ExchangeInterface(m_pSourceInterface);
    if (!m_pSourceInterface->Open(GetFileNames(), nullptr))
    {
        ExchangeInterface(m_pCacheInterface);
        return SetErrorFromObject(location, *m_pSourceInterface,
                                  "Error (re)opening non-cached file(s)");
    }
    // Only to know the source answers; the cached metadata stays.
    XJDatabaseMetaData scratch(this);
    if (!m_pSourceInterface->GetMetaData(&scratch, 0))
    {
        ExchangeInterface(m_pCacheInterface);
        return SetErrorFromObject(location, *m_pSourceInterface);
    }

    DropCacheInterface();
    GetMetaData()->m_bPreComputedFeatures = m_bSavedPreComputed ? 1 : 0;
    ReleaseStates();
    OnSwappedBack();
    return true;
}

bool XJCachingDatabase::CreateCacheFile(XJView* view)
{
    using namespace XJCachingDatabaseImpl;
    const XJString location = XJ_ERROR_LOCATION("XJCachingDatabase::CreateCacheFile()");
    XJFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    // The cache stands for this database's source: another database's case
    // would be served under this one's status.
    if (!frameSet || !frameSet->GetDatabase() || frameSet->GetDatabase() != this ||
        GetFileNames().GetNumItems() == 0)
        return false;
    const XJString source = GetFileNames()[0];
    const XJString cacheName = GetCacheFileName(source);
    // The cache is made whole in a temporary beside its name and takes the
    // name only then: a partial cache would be taken for the whole model
    // next time, and a failed one leaves what stood there.
    XJOutputFile output(cacheName);
    if (!output.Begin())
    {
        if (output.IsRefused())
            return SetErrorText(location, kErrFileCreation, output.GetError());
        return SetError(location, kErrFileCreation, "Could not create export cache file. %s",
                        ~output.GetError());
    }
    const XJString working = output.GetTempName();

    {
        XJFxExport exporter;
        XJFxExportSettings& settings = exporter.GetSettings();
        settings.DetectOutlineOnly = false;
        // The cache stands in for the source: every part with its elements,
        // whatever the view happens to show or hide.
        settings.PolygonModel = false;
        settings.VisiblePartsOnly = false;
        if (!exporter.Create(working))
            return SetErrorFromObject(location, exporter, "Could not create export cache file.");
        if (exporter.AddCase(view, nullptr, -1, true) < 0)
            return SetErrorFromObject(location, exporter, "Could not add case to cache file.");
        if (!exporter.Close())
            return SetErrorFromObject(location, exporter, "Could not add case to cache file.");
    }

    XJXmlDocument document;
    if (!GetMetaData()->WriteXml(&document))
        return SetError(location, kErrFileWrite, "Error writing cache file");
    XJFxAccess archive;
    if (!archive.Open(working, 0))
        return SetErrorFromObject(location, archive, "Error opening cache file");
    // Without its metadata and status the file is no cache.
    bool written = archive.WriteXmlFile(kMetaDataEntry, &document, false);
    written = written && WriteCacheFileStatus(&archive, source);
    if (!written)
    {
        SetErrorFromObject(location, archive, "Error writing cache file");
        archive.Discard();
        return false;
    }
    if (!archive.Close())
        return SetErrorFromObject(location, archive, "Error writing cache file");
    if (!output.Commit(true))
        return SetErrorText(location, kErrFileWrite, output.GetError());
    return true;
}

bool XJCachingDatabase::WriteCacheFileStatus(XJFxAccess* archive, const XJString& sourceFile)
{
    using namespace XJCachingDatabaseImpl;
    if (!archive)
        return false;
    XJXmlDocument document(true);
    TiXmlElement* root =
        XJXmlElement::AddChildElement(&document, kStatusRoot, -1, kStatusNamespace);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt64(root, "FileSize", XJFileGetSize(sourceFile));
    XJXmlElement::SetAttributeInt64(root, "LastModTime", XJFileGetModificationTime(sourceFile));
    return archive->WriteXmlFile(kStatusEntry, &document, false);
}

bool XJCachingDatabase::ReadCacheFileStatus(XJFxAccess* archive, const XJString& sourceFile)
{
    using namespace XJCachingDatabaseImpl;
    if (!archive)
        return false;
    XJXmlDocument document(false);
    if (!archive->ReadXmlFile(kStatusEntry, &document))
        return false;
    const TiXmlElement* root = document.GetRootElement(kStatusRoot);
    if (!root)
        return false;
    const int64_t size = XJXmlElement::GetAttributeInt64(root, "FileSize", 0);
    const int64_t time = XJXmlElement::GetAttributeInt64(root, "LastModTime", 0);
    return size == XJFileGetSize(sourceFile) && time == XJFileGetModificationTime(sourceFile);
}
