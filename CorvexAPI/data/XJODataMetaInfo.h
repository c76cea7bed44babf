// The records a database's metadata lists are made of: one per FEM model,
// state, geometry, part, result, transformation, set, result section and
// element property. Data interfaces write the members directly; the records
// validate nothing. Member names are also the element names of the metadata
// cache document, so they stay as they are.
#ifndef XJODATAMETAINFO_H
#define XJODATAMETAINFO_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

class XJDatabaseMetaData;
class XJFrameSetPartAttributes;

// Owning list of records: an entry is deleted when it is removed, when the
// list is cut below it and with the list.
template <class T> class XJDataInfoList : public XJTemplateINPArray_NRP<T*>
{
};

// ---------------------------------------------------------------------------
class XJDataFEMModelInfo : public XJObject
{
public:
    XJDataFEMModelInfo();
    XJDataFEMModelInfo(const XJDataFEMModelInfo& other);
    XJDataFEMModelInfo& operator=(const XJDataFEMModelInfo& other);
    ~XJDataFEMModelInfo() override {}

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    int m_iID;
    XJString m_sName;
    // A state loads this model from the interface only when set.
    bool m_bReadFromInterface;
};

// ---------------------------------------------------------------------------
// One state or a group (folder) of states. A result-ID list that is absent
// means every result of that kind; an empty one means none.
class XJDataStateInfo : public XJObject
{
public:
    XJDataStateInfo();
    XJDataStateInfo(const XJDataStateInfo& other);
    XJDataStateInfo& operator=(const XJDataStateInfo& other);
    ~XJDataStateInfo() override;

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    XJIntArray* GetScalarResultIDs() const { return m_paiScalarResultIDs; }
    XJIntArray* GetVectorResultIDs() const { return m_paiVectorResultIDs; }
    XJIntArray* GetDisplacementResultIDs() const { return m_paiDisplacementResultIDs; }
    XJIntArray* GetTensorResultIDs() const { return m_paiTensorResultIDs; }
    XJIntArray* GetElementResultIDs() const { return m_paiElementResultIDs; }

    // A list is copied into the state's own; null deletes the state's list.
    bool SetScalarResultIDs(const XJIntArray* ids);
    bool SetVectorResultIDs(const XJIntArray* ids);
    bool SetDisplacementResultIDs(const XJIntArray* ids);
    bool SetTensorResultIDs(const XJIntArray* ids);
    bool SetElementResultIDs(const XJIntArray* ids);

    void ClearScalarResultIDs();
    void ClearVectorResultIDs();
    void ClearDisplacementResultIDs();
    void ClearTensorResultIDs();
    void ClearElementResultIDs();

    // Sorts a mixed list of result IDs into the five kinds by the metadata's
    // result lists; null means every result of every kind.
    bool SetResultIDs(const XJDatabaseMetaData& metaData, const XJIntArray* ids);

    XJString GetReferenceTypeName() const;

    int m_iID;
    int m_iParentID;
    bool m_bGroup;
    XJString m_sName;
    float m_fReferenceValue;
    int m_refType; // 0 time, 1 frequency, 2 load case
    XJIntArray* m_paiScalarResultIDs;
    XJIntArray* m_paiVectorResultIDs;
    XJIntArray* m_paiDisplacementResultIDs;
    XJIntArray* m_paiTensorResultIDs;
    XJIntArray* m_paiElementResultIDs;
    // Model to geometry map: m_aiGeometryIDs[i] is the geometry of model
    // m_aiModelIDs[i].
    XJIntArray m_aiModelIDs;
    XJIntArray m_aiGeometryIDs;
};

// ---------------------------------------------------------------------------
class XJDataFEMPartInfo : public XJObject
{
public:
    XJDataFEMPartInfo();
    XJDataFEMPartInfo(const XJDataFEMPartInfo& other);
    XJDataFEMPartInfo& operator=(const XJDataFEMPartInfo& other);
    ~XJDataFEMPartInfo() override;

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    XJFrameSetPartAttributes* GetPartAttributes() { return m_pPartAttributes; }
    const XJFrameSetPartAttributes* GetPartAttributes() const { return m_pPartAttributes; }
    // Takes ownership; the attributes held before are deleted.
    void SetPartAttributes(XJFrameSetPartAttributes* attributes);

    int m_iID;
    XJString m_sName;
    XJString m_sDescription;

private:
    XJFrameSetPartAttributes* m_pPartAttributes;
};

class XJDataFEMPartInfoINPArray : public XJDataInfoList<XJDataFEMPartInfo>
{
};

// ---------------------------------------------------------------------------
class XJDataFEMGeometryInfo : public XJObject
{
public:
    XJDataFEMGeometryInfo();
    // Starts with an empty part list and appends copies of the other's.
    XJDataFEMGeometryInfo(const XJDataFEMGeometryInfo& other);
    // Appends copies of the other's part infos to the ones already held.
    XJDataFEMGeometryInfo& operator=(const XJDataFEMGeometryInfo& other);
    ~XJDataFEMGeometryInfo() override {}

    void Dump() override;

    const XJString& GetName() const { return m_sName; }

    // An info without IDs serves every geometry ID.
    bool HasID(int geometryID) const;
    void GetPartIDs(XJIntArray* ids) const;

    XJIntArray m_aiIDs;
    XJString m_sName;
    XJString m_sDescription;
    XJDataFEMPartInfoINPArray m_apPartInfo;
};

// ---------------------------------------------------------------------------
// One result, or a group entry that other entries name as their parent. The
// same record serves all six result lists.
class XJDataResultInfo : public XJObject
{
public:
    XJDataResultInfo();
    XJDataResultInfo(const XJDataResultInfo& other);
    XJDataResultInfo& operator=(const XJDataResultInfo& other);
    ~XJDataResultInfo() override {}

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    // Values per item: 1 scalar, 3 vector and displacement, 6 tensor.
    int GetNumComponents() const;

    int m_iID;
    int m_iParentID;
    bool m_bGroup;
    XJString m_sName;
    XJString m_sOrigName;
    int m_resultType; // 0 scalar, 1 vector, 2 displacement, 3 visibility, 4 tensor, 5 element
    int m_mappingType;
    XJIntArray m_aiResultSectionIDs; // empty: no sections
    XJIntArray m_aiModelIDs;         // empty: every model
    float m_fDefaultScaleFactor;
    XJString m_sUnit;
    bool m_bLoadDefault;
};

class XJDataResultInfoINPArray : public XJDataInfoList<XJDataResultInfo>
{
};

// ---------------------------------------------------------------------------
class XJDataSetInfo : public XJObject
{
public:
    XJDataSetInfo();
    XJDataSetInfo(const XJDataSetInfo& other);
    XJDataSetInfo& operator=(const XJDataSetInfo& other);
    ~XJDataSetInfo() override {}

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    int m_iID;
    XJString m_sName;
    XJString m_sDescription;
    int m_type; // 1 node set, 4 element set
    // INT_MAX: the source did not say.
    int m_iNumItems;
};

// ---------------------------------------------------------------------------
class XJDataTransformationInfo : public XJObject
{
public:
    XJDataTransformationInfo();
    XJDataTransformationInfo(const XJDataTransformationInfo& other);
    XJDataTransformationInfo& operator=(const XJDataTransformationInfo& other);
    ~XJDataTransformationInfo() override {}

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    int m_iID;
    XJString m_sName;
    XJIntArray m_aiModelIDs;
    bool m_bLoadDefault;
};

// ---------------------------------------------------------------------------
class XJDataResultSectionInfo : public XJObject
{
public:
    XJDataResultSectionInfo();
    XJDataResultSectionInfo(const XJDataResultSectionInfo& other);
    XJDataResultSectionInfo& operator=(const XJDataResultSectionInfo& other);
    ~XJDataResultSectionInfo() override {}

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    int m_iID;
    XJString m_sName;
};

// ---------------------------------------------------------------------------
class XJDataElementPropertyName : public XJObject
{
public:
    XJDataElementPropertyName();
    XJDataElementPropertyName(const XJDataElementPropertyName& other);
    XJDataElementPropertyName& operator=(const XJDataElementPropertyName& other);
    ~XJDataElementPropertyName() override {}

    void Dump() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }

    int m_iID; // the property value
    XJString m_sName;
};

class XJDataElementPropertyNameINPArray : public XJDataInfoList<XJDataElementPropertyName>
{
};

class XJDataElementPropertyInfo : public XJObject
{
public:
    XJDataElementPropertyInfo();
    XJDataElementPropertyInfo(const XJDataElementPropertyInfo& other);
    XJDataElementPropertyInfo& operator=(const XJDataElementPropertyInfo& other);
    ~XJDataElementPropertyInfo() override {}

    void Dump() override;

    const XJString& GetName() const { return m_sName; }

    // Which per-element property array of the elements this describes.
    int m_iIndex;
    XJString m_sName;
    XJDataElementPropertyNameINPArray m_apPropertyNames;
};

// ---------------------------------------------------------------------------
// The metadata lists.
class XJDataFEMModelInfoINPArray : public XJDataInfoList<XJDataFEMModelInfo>
{
};
class XJDataStateInfoINPArray : public XJDataInfoList<XJDataStateInfo>
{
};
class XJDataFEMGeometryInfoINPArray : public XJDataInfoList<XJDataFEMGeometryInfo>
{
};
class XJDataTransformationInfoINPArray : public XJDataInfoList<XJDataTransformationInfo>
{
};
class XJDataSetInfoINPArray : public XJDataInfoList<XJDataSetInfo>
{
};
class XJDataResultSectionInfoINPArray : public XJDataInfoList<XJDataResultSectionInfo>
{
};
class XJDataElementPropertiesINPArray : public XJDataInfoList<XJDataElementPropertyInfo>
{
};

#endif
