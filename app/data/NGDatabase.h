// The application's database: the engine's caching database whose open
// also puts the result names into the user's language, with the secondary
// files handed to it after opening; whose reload keeps what the user added
// to it (the secondary files, the sets made or changed); and the lookups of
// results by name that the command language uses.
#ifndef NGDATABASE_H
#define NGDATABASE_H

#include "NGStoredItems.h"

#include "XJOCachingDatabase.h"
#include "XJOStringArray.h"

#include <vector>

class QTranslator;
class XJDataResultInfoINPArray;
class XJIntArray;

// What a reload did to one set the user made or changed.
struct NGReloadedSet
{
    int oldID = -1;
    // The id it has now (another one when the file now lists a set of the
    // old one, or the file's set of its name at another id).
    int newID = -1;
    // None of its items is left: it stays, empty.
    bool emptied = false;
    XJString name;
    // The items that the model read again does not have.
    NGWhatWent went;
    // Items found again by their place alone (their parts list no ids).
    int byIndex = 0;
};

class NGDatabase : public XJCachingDatabase
{
  public:
    NGDatabase();
    ~NGDatabase() override;

    // The caching database's open, with the secondary files given before
    // opened again (a reload), then the scalar, vector and displacement
    // names translated (lists of two or more entries only).
    bool Open(XJProgress* progress) override;
    // The metadata read again from the interface, its result names
    // translated as by Open; the sets the user made or changed keep their
    // entries and names.
    bool UpdateMetaData(int option) override;
    // The caching database's reload (which reads again what was loaded when
    // the file changed). The sets the user made or changed stay, with their
    // names, types and items, each item found again by its node or element
    // id; the file's other sets are read again when shown.
    bool Reload(XJProgress* progress) override;
    // The sets of the last reload that were dropped, lost items or took
    // another id.
    const std::vector<NGReloadedSet>& GetReloadedSets() const { return m_reloadedSets; }
    // Hands the files to the data interface as secondary files; the list
    // is replaced only when the interface took them.
    bool AddSecondaryFiles(const XJStringArray& files);
    const XJStringArray& GetSecondaryFiles() const { return m_asSecondaryFiles; }

    // The one switch of every database's cache, read when a database is
    // made; off when the program starts.
    static bool GetCachingEnabled();
    static void SetCachingEnabled(bool on);

  private:
    XJStringArray m_asSecondaryFiles;
    std::vector<NGReloadedSet> m_reloadedSets;
};

// Translates the names in place with the application's result translator
// (none: unchanged).
void NGTranslateResultNames(XJStringArray& names);
// The same with the translator given (null: unchanged).
void NGTranslateResultNames(XJStringArray& names, const QTranslator* translator);
// The entry whose display name holds the text earliest, ignoring case;
// -1 when none. count and indices get every match at that position.
int NGFindResultByPartialName(const XJDataResultInfoINPArray& list, const XJString& text,
                              int* count, XJIntArray* indices, const XJIntArray* candidates);
// Exact (case-sensitive) or partial matches into indices; the first one, or -1.
int NGFindResultsByName(const XJDataResultInfoINPArray& list, const XJString& text, bool partial,
                        XJIntArray& indices, const XJIntArray* candidates);

#endif
