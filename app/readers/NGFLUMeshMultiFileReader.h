// A folder of Fluent case files (each with the data file of its name) read
// as one database whose states are the files: one ordinary Fluent reader
// per case file, their metadata merged, every request of a state passed on
// to the reader of that state.
#ifndef NGFLUMESHMULTIFILEREADER_H
#define NGFLUMESHMULTIFILEREADER_H

#include "NGVdmFrontEnds.h"

#include <memory>
#include <vector>

class NGFLUMeshMultiFileReader : public NGFLUMeshFileReader
{
  public:
    NGFLUMeshMultiFileReader();
    ~NGFLUMeshMultiFileReader() override;

    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    bool Close() override;
    bool GetMetaData(XJFRMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                     XJProgress* progress) override;
    bool GetResults(const XJFRResultRequest& request, XJFRResults* results,
                    XJProgress* progress) override;
    bool GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* displacements,
                          XJProgress* progress) override;
    bool GetSet(int setID, XJFRSet* set, XJProgress* progress) override;
    bool QueryResult(const XJFRQueryRequest& request, XJFRDataValueCollection* values,
                     XJProgress* progress) override;
    // Every case file of the folder with its data file.
    bool GetReadFileNames(XJStringArray* fileNames) const override;
    // A further case file of the folder (any name ending in .cas), or the
    // data file of one of its cases: the next open reads it as a state.
    bool IsFamilyMemberName(const XJString& fileName) const override;

    static void CopyStateInfo(const XJFRStateInfo& from, XJFRStateInfo& to);
    int GetNumSubReaders() const { return (int)m_subReaders.size(); }
    NGFLUMeshFileReader* GetSubReader(int k) const { return m_subReaders[(size_t)k].get(); }
    int GetFirstDataStateID() const { return m_iFirstDataStateID; }

  protected:
    // A new reader of one case file; tests give one over another kit library.
    virtual NGFLUMeshFileReader* CreateSubReader();

  private:
    // The sub-reader of a merged state id, null for none.
    NGFLUMeshFileReader* SubReaderOfState(int stateID) const;

    std::vector<std::unique_ptr<NGFLUMeshFileReader>> m_subReaders;
    int m_iFirstDataStateID;
    XJString m_sFolder; // the folder of the case files, absolute
};

#endif
