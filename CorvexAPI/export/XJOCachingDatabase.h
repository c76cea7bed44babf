// A database that keeps a local XJFx copy of what a slow source delivered:
// "<name>_cache.xjfx" beside the first source file holds one exported case,
// the source's metadata and the source file's size and time. With the cache
// switched on, Open reads through the cache when it is still valid, and the
// first request the cache cannot serve swaps back to the source's own
// interface for good.
#ifndef XJOCACHINGDATABASE_H
#define XJOCACHINGDATABASE_H

#include "XJODatabase.h"

class TiXmlNode;
class XJDataXJFxInterface;
class XJFxAccess;
class XJView;

class XJCachingDatabase : public XJDatabase
{
  public:
    XJCachingDatabase();
    ~XJCachingDatabase() override;

    // Off at construction: Open is then exactly XJDatabase::Open.
    void SetUseCache(bool use) { m_bUseCache = use; }
    bool GetUseCache() const { return m_bUseCache; }
    bool HasCacheInterface() const { return m_pCacheInterface != nullptr; }

    // Through a valid cache file when caching is on; through the source
    // otherwise. A missing or stale cache is no error.
    bool Open(XJProgress* progress) override;
    // Closes both interfaces, deletes the cache interface and makes the
    // source interface current again.
    bool Close() override;
    // From the cache when it lists the state and every scalar, vector and
    // displacement asked for; else swapped back and read from the source.
    bool AddState(int stateID, const XJDataStateLoadSpec& request, bool reload,
                  XJProgress* progress) override;

    // The archive's "CacheFileStatus.xml" names the source file's current
    // size and modification time.
    virtual bool ReadCacheFileStatus(XJFxAccess* archive, const XJString& sourceFile);
    // Writes that document for the source file; false when the entry was
    // not written (one of that name already there, for one).
    virtual bool WriteCacheFileStatus(XJFxAccess* archive, const XJString& sourceFile);
    // Called after a successful swap back to the source.
    virtual void OnSwappedBack() {}

    // Exports the view's current case into the cache file of this database.
    // False without an error when the view shows no case of this database.
    bool CreateCacheFile(XJView* view);
    bool SwapToOriginalInterface();
    // Serves from a cache interface the caller opened (ownership passes
    // here), with the cached metadata as the node's "MetaData" document.
    bool SetCacheInterface(XJDataXJFxInterface* cacheInterface, const TiXmlNode* metaData);

    // "/data/run/model.op2" -> "/data/run/model_cache.xjfx".
    static XJString GetCacheFileName(const XJString& sourceFile);

  private:
    // Reads the cache interface's metadata for the cached ID lists, then
    // the cached metadata document over it, and makes the cache current.
    bool TakeCacheInterface(const XJString& location, const TiXmlNode* metaData);
    // Back to the source interface as the current one; the cache interface
    // is deleted.
    void DropCacheInterface();
    bool CanServeFromCache(int stateID, const XJDataStateLoadSpec& request, bool reload) const;

    bool m_bUseCache;
    XJDataXJFxInterface* m_pCacheInterface;
    XJIntArray m_aiCachedStateIDs;
    XJIntArray m_aiCachedScalarIDs;
    XJIntArray m_aiCachedVectorIDs;
    XJIntArray m_aiCachedDisplacementIDs;
    // Not owned apart: while the cache serves, the base holds the cache
    // interface and this one waits here.
    XJDataInterface* m_pSourceInterface;
    bool m_bSavedPreComputed;
};

#endif
