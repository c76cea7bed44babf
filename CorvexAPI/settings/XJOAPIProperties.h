// The registry of API properties: every engine setting that is stored in a
// file, handed between engine objects or documented has an id, a key text
// "XJ_<type letters>_<class code>_<NAME>", a value type, a default text and
// a description. One global table is built during static initialisation and
// only read afterwards; the records themselves live in
// XJOAPIPropertyCatalog.cpp, generated from data/api_properties.tsv.
#ifndef XJOAPIPROPERTIES_H
#define XJOAPIPROPERTIES_H

#include "XJOObject.h"
#include "XJOString.h"

#include <cstdint>

class XJASCIIFile;
class XJAPIPropertyRecordIPArray;

// One API property, owned by the table.
struct XJAPIPropertyRecord
{
    int32_t m_iId;
    // A value type code (the kind codes of XJPropertyValue); 0 when the key
    // carries no known type letters.
    int32_t m_iType;
    XJString m_key;
    XJString m_defaultText;
    XJString m_description;
    // Hash of the key as XJHashString gives it, read as a signed int.
    int32_t m_iKeyHash;
};

// One property class: the group type of its property groups, its constant
// name, the two-letter code of its keys and its documentation texts.
struct XJAPIPropertyClass
{
    int32_t m_iClassId;
    char m_szName[41];
    char m_szCode[41];
    char m_szContext[401];
    char m_szDescription[501];
};

class XJAPIProperties : public XJObject
{
  public:
    XJAPIProperties();
    ~XJAPIProperties() override;

    XJAPIProperties(const XJAPIProperties&) = delete;
    XJAPIProperties& operator=(const XJAPIProperties&) = delete;

    // Appends a record; flags go to the type field until the keys are
    // read. False (nothing added) when the table cannot grow.
    bool AddProperty(int id, int flags, const XJString& key, const XJString& defaultText,
                     const XJString& description);
    void BuildTable();
    void AssignTypesFromKeys();

    int GetNumProperties() const;
    // The records in table order, GetNumProperties() of them.
    XJAPIPropertyRecord* const* GetRecords() const;

    // Empty when no record has the id.
    XJString GetKey(int id) const;
    // Null when no record has the key.
    const XJAPIPropertyRecord* FindRecordForValue(const XJString& key) const;

    // The class whose code is the third token of the record's key; null when
    // there is none.
    static const XJAPIPropertyClass* FindClassOfProperty(const XJAPIPropertyRecord* record);
    static int GetNumClasses();
    // The class at an index of the class table; null out of range.
    static const XJAPIPropertyClass* GetClass(int index);

    // The HTML reference of the table; 1 written, 0 failed. A blank name
    // writes "c:\CorvexAPIProperties.html" in the working directory. The
    // file is written whole through XJOutputFile (XJOOutputFile.h): a
    // refused or failed write leaves what stood there, the reason in error.
    int WriteDocumentationFile(const XJString& fileName, XJString* error = nullptr) const;
    int WriteHTMLDocumentation(XJASCIIFile& file, const XJString& fileName) const;
    static void WriteStyleSheet(XJASCIIFile& file);
    static int WriteClassIndex(XJASCIIFile& file);
    static int WriteClassHeader(XJASCIIFile& file, const XJAPIPropertyClass& propertyClass);
    static int WritePropertyRow(XJASCIIFile& file, const XJAPIPropertyRecord& record);

  private:
    XJAPIPropertyRecordIPArray* m_pRecords;
};

// The global table.
XJAPIProperties* XJGetAPIProperties();

// "Int", "Float", ... for a value type code; "N/A" for an unknown one.
XJString XJAPIPropertyTypeName(int type);
// The key of the first record of the global table with the id; "N/A" when
// there is none.
XJString XJAPIPropertyKeyName(int id);
// The constant name of the property class; "N/A" when there is none.
XJString XJAPIPropertyClassName(int classId);
// Ids the application gives its own properties: from 50000 up, and
// 15900..16000 for the parameters of its own particle-trace methods.
bool XJIsApplicationPropertyID(int id);

#endif
