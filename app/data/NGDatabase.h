// The application's database: the engine's caching database whose open
// also puts the result names into the user's language, with the secondary
// files handed to it after opening; and the lookups of results by name that
// the command language uses.
#ifndef NGDATABASE_H
#define NGDATABASE_H

#include "XJOCachingDatabase.h"
#include "XJOStringArray.h"

class QTranslator;
class XJDataResultInfoINPArray;
class XJIntArray;

class NGDatabase : public XJCachingDatabase
{
  public:
    NGDatabase();
    ~NGDatabase() override;

    // The caching database's open, then the scalar, vector and displacement names
    // translated (lists of two or more entries only).
    bool Open(XJProgress* progress) override;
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
