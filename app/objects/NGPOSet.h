// The properties object of one element or node set of a view case's
// database: whether the frames show it, its colour, and the name its
// metadata entry carries. The set commands make, delete and clear
// user-made sets through it.
#ifndef NGPOSET_H
#define NGPOSET_H

#include "NGPropertiesObject.h"

class XJDataSet;

class NGPOSet : public NGPropertiesObject
{
  public:
    enum
    {
        kVisible = 100,
        kColor = 101,
        kInformation = 102
    };

    NGPOSet();
    ~NGPOSet() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    // Sets have no rules between their values.
    void ApplyDependencies(NGPropVal*) override {}
    // Writes the new name into the set's metadata entry.
    void ApplyName(int* updateFlags) override;

    // The database's set of the object's id; null when any link is missing.
    XJDataSet* GetDataSet() const;
    // A new empty element set of the object's id and name, known to the
    // metadata and shown; false when a link is missing or the id is taken.
    bool CreateDataSet();
    // Removes the set from the metadata, the set manager and the shown sets.
    void DeleteDataSet();
    // Empties the set; it stays known and shown.
    void ClearDataSet();
};

#endif
