// The metadata written to and read from an XML document: the caching
// database keeps it in its cache file, so that a cache serves the texts
// and lists the source gave, not what the cache file's own reader makes of
// them. Element and attribute names are the member names.
#include "XJODataMetaData.h"

#include "XJOXmlDocument.h"

#include <climits>
#include <cstdlib>
#include <new>

namespace XJDataMetaDataXmlImpl
{
// The same in every metadata document.
const char* const kNamespace = "urn:corvex-pelta:metadata";
// ReadXml compares the root's name with this text, so changing it makes it refuse documents
// written earlier. The namespace is written but not checked on reading.
const char* const kRoot = "MetaData";

bool AddIntList(TiXmlElement* parent, const char* name, const XJIntArray& values)
{
    return XJXmlElement::AddIntArray(parent, name, values);
}

// Every child element's text, whatever its name, as a base-10 int (0 for
// text that is no number, clamped to the int range). The list stays as it
// was when the element is missing: false then.
bool ReadIntList(const TiXmlElement* parent, const char* name, XJIntArray& values)
{
    const TiXmlElement* list = XJXmlElement::FirstChildElement(parent, name);
    if (!list)
        return false;
    // Collected aside, so that values is replaced only after the whole list has been read; a
    // failure halfway leaves the caller's list untouched.
    XJIntArray read;
    for (const TiXmlElement* item = list->FirstChildElement(); item;
         item = item->NextSiblingElement())
    {
        const XJString text = XJXmlElement::GetText(item);
        char* end = nullptr;
        // strtol stops at the first character that does not fit: "12abc" gives 12, while "abc"
        // leaves end at the start and gives 0. For "3000000000" the result is INT_MAX, through the
        // test below where long has 64 bits, and through strtol's own limit where it has 32.
        long v = std::strtol(~text, &end, 10);
        if (end == ~text)
            v = 0;
        else if (v > INT_MAX)
            v = INT_MAX;
        else if (v < INT_MIN)
            v = INT_MIN;
        if (!read.Add(static_cast<int>(v)))
            return false;
    }
    values = read;
    return true;
}

// An element for one entry; null when it could not be made.
TiXmlElement* AddEntry(TiXmlElement* parent, const char* name)
{
    return XJXmlElement::AddChildElement(parent, name, -1, "");
}

// One entry per element named name, each made by make and read by read,
// appended to list. False when an entry could not be allocated.
template <class T, class List, class Read>
bool ReadEntries(const TiXmlElement* parent, const char* name, List& list, Read read)
{
    // Only elements with this name are visited, so lists with different names can share one parent
    // in any mixture. The order among elements of the same name becomes the order of the list.
    for (const TiXmlElement* e = XJXmlElement::FirstChildElement(parent, name); e;
         e = XJXmlElement::NextSiblingElement(e, name))
    {
        // The entry starts with its constructor's values, and the read functions pass those on as
        // defaults, so a missing attribute leaves its field as constructed. The nothrow form turns
        // lack of memory into a false return instead of an exception.
        T* entry = new (std::nothrow) T;
        if (!entry)
            return false;
        read(e, *entry);
        // The list owns the entry once it has been added. Until then it belongs to this loop,
        // which is why a refused entry is deleted here; the entries added before it stay in the
        // list.
        if (list.Add(entry) < 0)
        {
            delete entry;
            return false;
        }
    }
    return true;
}

// Passing the field's current value as value makes a missing attribute leave the field as it was.
XJString Str(const TiXmlElement* e, const char* name, const XJString& value)
{
    return XJXmlElement::GetAttributeString(e, name, value);
}

// ok is only ever lowered here, not raised, so a failure reported for an earlier state survives.
// The attribute names must match those in ReadStateInfo.
void WriteStateInfo(TiXmlElement* e, const XJDataStateInfo& info, bool& ok)
{
    XJXmlElement::SetAttributeInt(e, "m_iID", info.m_iID);
    XJXmlElement::SetAttributeInt(e, "m_iParentID", info.m_iParentID);
    XJXmlElement::SetAttributeBool(e, "m_bGroup", info.m_bGroup);
    XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
    XJXmlElement::SetAttributeFloat(e, "m_fReferenceValue", info.m_fReferenceValue);
    XJXmlElement::SetAttributeInt(e, "m_refType", info.m_refType);
    // These lists are held by pointer, and null differs from empty. A null list gets no element at
    // all, an empty one gets an element without items, and ReadStateInfo restores the difference
    // from that.
    const struct
    {
        const char* name;
        const XJIntArray* list;
    } optional[] = {{"m_paiScalarResultIDs", info.m_paiScalarResultIDs},
                    {"m_paiVectorResultIDs", info.m_paiVectorResultIDs},
                    {"m_paiDisplacementResultIDs", info.m_paiDisplacementResultIDs},
                    {"m_paiTensorResultIDs", info.m_paiTensorResultIDs},
                    {"m_paiElementResultIDs", info.m_paiElementResultIDs}};
    // The call stands before ok on purpose: with the operands the other way round, one failure
    // would short-circuit the rest and later lists would not be written. The same order is used by
    // the other writers.
    for (const auto& o : optional)
        if (o.list)
            ok = AddIntList(e, o.name, *o.list) && ok;
    ok = AddIntList(e, "m_aiModelIDs", info.m_aiModelIDs) && ok;
    ok = AddIntList(e, "m_aiGeometryIDs", info.m_aiGeometryIDs) && ok;
}

// Expects a newly made entry: its present values serve as defaults, and an optional list that has
// no element is left as it is rather than reset.
void ReadStateInfo(const TiXmlElement* e, XJDataStateInfo& info)
{
    info.m_iID = XJXmlElement::GetAttributeInt(e, "m_iID", info.m_iID);
    info.m_iParentID = XJXmlElement::GetAttributeInt(e, "m_iParentID", info.m_iParentID);
    info.m_bGroup = XJXmlElement::GetAttributeBool(e, "m_bGroup", info.m_bGroup);
    info.m_sName = Str(e, "m_sName", info.m_sName);
    info.m_fReferenceValue =
        XJXmlElement::GetAttributeFloat(e, "m_fReferenceValue", info.m_fReferenceValue);
    info.m_refType = XJXmlElement::GetAttributeInt(e, "m_refType", info.m_refType);
    // Present, even empty, means the state lists that kind; absent means
    // it does not restrict it.
    XJIntArray ids;
    // ids is shared by the five kinds. A read that returns false leaves the previous kind's IDs in
    // it, so each setter may run only after its own read has succeeded.
    if (ReadIntList(e, "m_paiScalarResultIDs", ids))
        info.SetScalarResultIDs(&ids);
    if (ReadIntList(e, "m_paiVectorResultIDs", ids))
        info.SetVectorResultIDs(&ids);
    if (ReadIntList(e, "m_paiDisplacementResultIDs", ids))
        info.SetDisplacementResultIDs(&ids);
    if (ReadIntList(e, "m_paiTensorResultIDs", ids))
        info.SetTensorResultIDs(&ids);
    if (ReadIntList(e, "m_paiElementResultIDs", ids))
        info.SetElementResultIDs(&ids);
    // These two lists are plain members without a "not given" state, so the return value is not
    // needed: without an element the list keeps its present content.
    ReadIntList(e, "m_aiModelIDs", info.m_aiModelIDs);
    ReadIntList(e, "m_aiGeometryIDs", info.m_aiGeometryIDs);
}

// The counterpart of the writer in WriteResultInfoListXml, used for all six result lists. A field
// added to one has to be added to the other under the same name, or it falls back to its
// constructed value after a round trip.
void ReadResultInfo(const TiXmlElement* e, XJDataResultInfo& info)
{
    info.m_iID = XJXmlElement::GetAttributeInt(e, "m_iID", info.m_iID);
    info.m_iParentID = XJXmlElement::GetAttributeInt(e, "m_iParentID", info.m_iParentID);
    info.m_bGroup = XJXmlElement::GetAttributeBool(e, "m_bGroup", info.m_bGroup);
    info.m_sName = Str(e, "m_sName", info.m_sName);
    info.m_resultType = XJXmlElement::GetAttributeInt(e, "m_resultType", info.m_resultType);
    info.m_mappingType = XJXmlElement::GetAttributeInt(e, "m_mappingType", info.m_mappingType);
    ReadIntList(e, "m_aiResultSectionIDs", info.m_aiResultSectionIDs);
    ReadIntList(e, "m_aiModelIDs", info.m_aiModelIDs);
    info.m_fDefaultScaleFactor =
        XJXmlElement::GetAttributeFloat(e, "m_fDefaultScaleFactor", info.m_fDefaultScaleFactor);
    info.m_sUnit = Str(e, "m_sUnit", info.m_sUnit);
    info.m_bLoadDefault = XJXmlElement::GetAttributeBool(e, "m_bLoadDefault", info.m_bLoadDefault);
}

// The writers of the fixed-shape entries: false for a null entry or an
// element that could not be made.
template <class List, class Write>
bool WriteEntries(TiXmlElement* root, const char* name, const List& list, Write write)
{
    // A null entry and a failed element are treated differently. For three entries with a null in
    // the middle, the first and third are written and the result is false; if an element cannot be
    // made, the rest of the list is given up at once.
    bool ok = true;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (!list[i])
        {
            ok = false;
            continue;
        }
        TiXmlElement* e = AddEntry(root, name);
        if (!e)
            return false;
        // Attributes report nothing back, but an entry with lists inside it can fail in part; ok
        // is handed over by reference so that write can lower it.
        write(e, *list[i], ok);
    }
    return ok;
}
} // namespace XJDataMetaDataXmlImpl

// Uses no member data, so the same element layout can be written for a result list held elsewhere.
// The list name is the only thing that tells one result list from another in the document.
bool XJDatabaseMetaData::WriteResultInfoListXml(TiXmlElement* parent, const XJString& listName,
                                                const XJDataResultInfoINPArray& list)
{
    using namespace XJDataMetaDataXmlImpl;
    return WriteEntries(
        parent, ~listName, list,
        [](TiXmlElement* e, const XJDataResultInfo& info, bool& ok)
        {
            XJXmlElement::SetAttributeInt(e, "m_iID", info.m_iID);
            XJXmlElement::SetAttributeInt(e, "m_iParentID", info.m_iParentID);
            XJXmlElement::SetAttributeBool(e, "m_bGroup", info.m_bGroup);
            XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
            XJXmlElement::SetAttributeInt(e, "m_resultType", info.m_resultType);
            XJXmlElement::SetAttributeInt(e, "m_mappingType", info.m_mappingType);
            ok = AddIntList(e, "m_aiResultSectionIDs", info.m_aiResultSectionIDs) && ok;
            ok = AddIntList(e, "m_aiModelIDs", info.m_aiModelIDs) && ok;
            XJXmlElement::SetAttributeFloat(e, "m_fDefaultScaleFactor", info.m_fDefaultScaleFactor);
            XJXmlElement::SetAttributeString(e, "m_sUnit", info.m_sUnit);
            XJXmlElement::SetAttributeBool(e, "m_bLoadDefault", info.m_bLoadDefault);
        });
}

// Appends to list without emptying it first. ReadXml clears all lists beforehand; another caller
// that wants a replacement has to do the same. No element of that name is not an error: the list
// stays as it is and the answer is true.
bool XJDatabaseMetaData::ReadResultInfoListXml(const TiXmlElement* parent, const XJString& listName,
                                               XJDataResultInfoINPArray& list)
{
    return XJDataMetaDataXmlImpl::ReadEntries<XJDataResultInfo>(
        parent, ~listName, list, XJDataMetaDataXmlImpl::ReadResultInfo);
}

// Writes the root's attributes, then each record list as a run of equally named elements directly
// under the root. A failure in one list does not stop the others, so as much as possible is
// written, but the false result marks the document as unfit to stand for the whole metadata.
bool XJDatabaseMetaData::WriteXml(TiXmlNode* node) const
{
    using namespace XJDataMetaDataXmlImpl;
    if (!node)
        return false;
    node->Clear();
    TiXmlElement* root = XJXmlElement::AddChildElement(node, kRoot, -1, kNamespace);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "m_analysisType", m_analysisType);
    XJXmlElement::SetAttributeString(root, "m_sAnalysisTitle", m_sAnalysisTitle);
    XJXmlElement::SetAttributeString(root, "m_sAnalysisDescription", m_sAnalysisDescription);
    XJXmlElement::SetAttributeString(root, "m_sLoadCaseHeading", m_sLoadCaseHeading);
    XJXmlElement::SetAttributeString(root, "m_sOccurrenceHeading", m_sOccurrenceHeading);
    // The member is an int, yet just the value 1 is written as true; any other value is written as
    // false and comes back as 0.
    XJXmlElement::SetAttributeBool(root, "m_bPreComputedFeatures", m_bPreComputedFeatures == 1);

    // The unnamed bool& is unused because a model has attributes only and no lists inside it.
    // Attributes that could not be added are caught by the document check at the end.
    bool ok = WriteEntries(root, "m_apFEMModelInfo", m_apFEMModelInfo,
                           [](TiXmlElement* e, const XJDataFEMModelInfo& info, bool&)
                           {
                               XJXmlElement::SetAttributeInt(e, "m_iID", info.m_iID);
                               XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
                               XJXmlElement::SetAttributeBool(e, "m_bReadFromInterface",
                                                              info.m_bReadFromInterface);
                           });
    ok = WriteEntries(root, "m_apStateInfo", m_apStateInfo, WriteStateInfo) && ok;
    ok = WriteEntries(
             root, "m_apFEMGeometryInfo", m_apFEMGeometryInfo,
             [](TiXmlElement* e, const XJDataFEMGeometryInfo& info, bool& good)
             {
                 good = AddIntList(e, "m_aiIDs", info.m_aiIDs) && good;
                 XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
                 XJXmlElement::SetAttributeString(e, "m_sDescription", info.m_sDescription);
                 // The parts are written inside their geometry's element, which keeps equal part
                 // IDs of different geometries apart. The inner call keeps its own result, and a
                 // null part lowers good and, through it, the result of the whole document.
                 good =
                     WriteEntries(e, "m_apPartInfo", info.m_apPartInfo,
                                  [](TiXmlElement* p, const XJDataFEMPartInfo& part, bool&)
                                  {
                                      XJXmlElement::SetAttributeInt(p, "m_iID", part.m_iID);
                                      XJXmlElement::SetAttributeString(p, "m_sName", part.m_sName);
                                      XJXmlElement::SetAttributeString(p, "m_sDescription",
                                                                       part.m_sDescription);
                                  }) &&
                     good;
             }) &&
         ok;
    // Position and nesting say nothing about the kind of result; these six names do. ReadXml has
    // to ask for exactly the same ones.
    ok = WriteResultInfoListXml(root, "m_apScalarInfo", m_apScalarInfo) && ok;
    ok = WriteResultInfoListXml(root, "m_apVectorInfo", m_apVectorInfo) && ok;
    ok = WriteResultInfoListXml(root, "m_apDisplacementInfo", m_apDisplacementInfo) && ok;
    ok = WriteResultInfoListXml(root, "m_apVisibilityResultInfo", m_apVisibilityResultInfo) && ok;
    ok = WriteResultInfoListXml(root, "m_apTensorInfo", m_apTensorInfo) && ok;
    ok = WriteResultInfoListXml(root, "m_apElementResultInfo", m_apElementResultInfo) && ok;
    ok = WriteEntries(root, "m_apTransformationInfo", m_apTransformationInfo,
                      [](TiXmlElement* e, const XJDataTransformationInfo& info, bool& good)
                      {
                          XJXmlElement::SetAttributeInt(e, "m_iID", info.m_iID);
                          XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
                          // The list of model IDs is an element of its own below the entry, so
                          // unlike the attributes it can report failure directly.
                          good = AddIntList(e, "m_aiModelIDs", info.m_aiModelIDs) && good;
                          XJXmlElement::SetAttributeBool(e, "m_bLoadDefault", info.m_bLoadDefault);
                      }) &&
         ok;
    ok =
        WriteEntries(root, "m_apSetInfo", m_apSetInfo,
                     [](TiXmlElement* e, const XJDataSetInfo& info, bool&)
                     {
                         XJXmlElement::SetAttributeInt(e, "m_iID", info.m_iID);
                         XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
                         XJXmlElement::SetAttributeString(e, "m_sDescription", info.m_sDescription);
                         XJXmlElement::SetAttributeInt(e, "m_type", info.m_type);
                         // The number is stored as the record gives it; the document holds no
                         // items to count it against.
                         XJXmlElement::SetAttributeInt(e, "m_iNumItems", info.m_iNumItems);
                     }) &&
        ok;
    ok = WriteEntries(root, "m_apResultSectionInfo", m_apResultSectionInfo,
                      [](TiXmlElement* e, const XJDataResultSectionInfo& info, bool&)
                      {
                          XJXmlElement::SetAttributeInt(e, "m_iID", info.m_iID);
                          XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
                      }) &&
         ok;
    // These entries are identified by m_iIndex instead of an ID, and carry their property names as
    // nested elements in the same way as geometries carry parts.
    ok = WriteEntries(root, "m_apElementPropertyInfo", m_apElementPropertyInfo,
                      [](TiXmlElement* e, const XJDataElementPropertyInfo& info, bool& good)
                      {
                          XJXmlElement::SetAttributeInt(e, "m_iIndex", info.m_iIndex);
                          XJXmlElement::SetAttributeString(e, "m_sName", info.m_sName);
                          good =
                              WriteEntries(
                                  e, "m_apPropertyNames", info.m_apPropertyNames,
                                  [](TiXmlElement* p, const XJDataElementPropertyName& name, bool&)
                                  {
                                      XJXmlElement::SetAttributeInt(p, "m_iID", name.m_iID);
                                      XJXmlElement::SetAttributeString(p, "m_sName", name.m_sName);
                                  }) &&
                              good;
                      }) &&
         ok;

    // An attribute the layer could not add leaves no trace but this mark.
    const XJXmlDocument* document = dynamic_cast<const XJXmlDocument*>(node->GetDocument());
    // The cast gives null when the node is in no document or in one of another class; then there
    // is no mark to ask for and ok alone decides. The test comes last so that it covers every
    // attribute written above.
    if (document && document->AllocationRefused())
        return false;
    return ok;
}

bool XJDatabaseMetaData::ReadXml(const TiXmlNode* node)
{
    using namespace XJDataMetaDataXmlImpl;
    // Runs before the root is examined, so a document with the wrong root also leaves the lists
    // empty, while type, titles and flag keep their values.
    Clear();
    const TiXmlElement* root = XJXmlElement::FirstChildElement(node);
    if (!root || XJString(root->Value()) != kRoot)
        return false;

    // The number is taken without a range check; one outside the enumeration is kept and named
    // "Unknown" by GetAnalysisTypeName.
    m_analysisType = XJXmlElement::GetAttributeInt(root, "m_analysisType", m_analysisType);
    m_sAnalysisTitle = Str(root, "m_sAnalysisTitle", m_sAnalysisTitle);
    m_sAnalysisDescription = Str(root, "m_sAnalysisDescription", m_sAnalysisDescription);
    m_sLoadCaseHeading = Str(root, "m_sLoadCaseHeading", m_sLoadCaseHeading);
    m_sOccurrenceHeading = Str(root, "m_sOccurrenceHeading", m_sOccurrenceHeading);
    m_bPreComputedFeatures =
        XJXmlElement::GetAttributeBool(root, "m_bPreComputedFeatures", m_bPreComputedFeatures == 1)
            ? 1
            : 0;

    // Part infos and property names, inside their entries.
    bool nested = true;
    // Reading stops at the first list that fails, as ok stands before each later call, whereas
    // WriteXml carries on. The lists after the failure stay empty from the Clear above. Where
    // elements of different lists stand relative to each other does not matter, since each call
    // picks its own by name.
    bool ok = ReadEntries<XJDataFEMModelInfo>(
        root, "m_apFEMModelInfo", m_apFEMModelInfo,
        [](const TiXmlElement* e, XJDataFEMModelInfo& info)
        {
            info.m_iID = XJXmlElement::GetAttributeInt(e, "m_iID", info.m_iID);
            info.m_sName = Str(e, "m_sName", info.m_sName);
            info.m_bReadFromInterface = XJXmlElement::GetAttributeBool(e, "m_bReadFromInterface",
                                                                       info.m_bReadFromInterface);
        });
    ok = ok && ReadEntries<XJDataStateInfo>(root, "m_apStateInfo", m_apStateInfo, ReadStateInfo);
    // A read function returns nothing, so a failure among the parts cannot reach ReadEntries. It
    // is noted in nested through the capture instead, and does not stop the lists that follow.
    ok = ok && ReadEntries<XJDataFEMGeometryInfo>(
                   root, "m_apFEMGeometryInfo", m_apFEMGeometryInfo,
                   [&nested](const TiXmlElement* e, XJDataFEMGeometryInfo& info)
                   {
                       ReadIntList(e, "m_aiIDs", info.m_aiIDs);
                       info.m_sName = Str(e, "m_sName", info.m_sName);
                       info.m_sDescription = Str(e, "m_sDescription", info.m_sDescription);
                       // The call comes before nested, so parts of later geometries are still read
                       // after an earlier one has failed, and the earlier failure is not
                       // overwritten.
                       nested = ReadEntries<XJDataFEMPartInfo>(
                                    e, "m_apPartInfo", info.m_apPartInfo,
                                    [](const TiXmlElement* p, XJDataFEMPartInfo& part)
                                    {
                                        part.m_iID =
                                            XJXmlElement::GetAttributeInt(p, "m_iID", part.m_iID);
                                        part.m_sName = Str(p, "m_sName", part.m_sName);
                                        part.m_sDescription =
                                            Str(p, "m_sDescription", part.m_sDescription);
                                    }) &&
                                nested;
                   });
    // All six go through ReadResultInfo and differ only in the element name and the member they
    // fill; a name paired with the wrong member would put results into another kind without any
    // error.
    ok = ok && ReadResultInfoListXml(root, "m_apScalarInfo", m_apScalarInfo);
    ok = ok && ReadResultInfoListXml(root, "m_apVectorInfo", m_apVectorInfo);
    ok = ok && ReadResultInfoListXml(root, "m_apDisplacementInfo", m_apDisplacementInfo);
    ok = ok && ReadResultInfoListXml(root, "m_apVisibilityResultInfo", m_apVisibilityResultInfo);
    ok = ok && ReadResultInfoListXml(root, "m_apTensorInfo", m_apTensorInfo);
    ok = ok && ReadResultInfoListXml(root, "m_apElementResultInfo", m_apElementResultInfo);
    ok = ok && ReadEntries<XJDataTransformationInfo>(
                   root, "m_apTransformationInfo", m_apTransformationInfo,
                   [](const TiXmlElement* e, XJDataTransformationInfo& info)
                   {
                       info.m_iID = XJXmlElement::GetAttributeInt(e, "m_iID", info.m_iID);
                       info.m_sName = Str(e, "m_sName", info.m_sName);
                       ReadIntList(e, "m_aiModelIDs", info.m_aiModelIDs);
                       info.m_bLoadDefault =
                           XJXmlElement::GetAttributeBool(e, "m_bLoadDefault", info.m_bLoadDefault);
                   });
    ok = ok && ReadEntries<XJDataSetInfo>(
                   root, "m_apSetInfo", m_apSetInfo,
                   [](const TiXmlElement* e, XJDataSetInfo& info)
                   {
                       info.m_iID = XJXmlElement::GetAttributeInt(e, "m_iID", info.m_iID);
                       info.m_sName = Str(e, "m_sName", info.m_sName);
                       info.m_sDescription = Str(e, "m_sDescription", info.m_sDescription);
                       info.m_type = XJXmlElement::GetAttributeInt(e, "m_type", info.m_type);
                       info.m_iNumItems =
                           XJXmlElement::GetAttributeInt(e, "m_iNumItems", info.m_iNumItems);
                   });
    // Result infos refer to sections by ID alone and nothing here checks that such a section
    // exists, so the order in which the two are read is free.
    ok = ok && ReadEntries<XJDataResultSectionInfo>(
                   root, "m_apResultSectionInfo", m_apResultSectionInfo,
                   [](const TiXmlElement* e, XJDataResultSectionInfo& info)
                   {
                       info.m_iID = XJXmlElement::GetAttributeInt(e, "m_iID", info.m_iID);
                       info.m_sName = Str(e, "m_sName", info.m_sName);
                   });
    ok = ok && ReadEntries<XJDataElementPropertyInfo>(
                   root, "m_apElementPropertyInfo", m_apElementPropertyInfo,
                   [&nested](const TiXmlElement* e, XJDataElementPropertyInfo& info)
                   {
                       info.m_iIndex = XJXmlElement::GetAttributeInt(e, "m_iIndex", info.m_iIndex);
                       info.m_sName = Str(e, "m_sName", info.m_sName);
                       // Shares nested with the geometry parts above: one failure in either place
                       // is enough to make the final answer false.
                       nested = ReadEntries<XJDataElementPropertyName>(
                                    e, "m_apPropertyNames", info.m_apPropertyNames,
                                    [](const TiXmlElement* p, XJDataElementPropertyName& name)
                                    {
                                        name.m_iID =
                                            XJXmlElement::GetAttributeInt(p, "m_iID", name.m_iID);
                                        name.m_sName = Str(p, "m_sName", name.m_sName);
                                    }) &&
                                nested;
                   });
    // ok covers the lists directly under the root, nested the entries inside them. On false, what
    // has been read stays in place, so a caller that cannot use partial metadata has to call
    // Clear.
    return ok && nested;
}
