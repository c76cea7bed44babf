// What the benches' generated data interfaces describe of their model:
// one model read from the interface, states 1 to numStates on geometry 10,
// one scalar "Temperature" per node (id 1). Each bench builds its own
// geometry and values.
#pragma once

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"

namespace BenchGeneratedModel
{
inline void Describe(XJDatabaseMetaData* meta, int numStates)
{
    XJDataFEMModelInfo* model = new XJDataFEMModelInfo;
    model->m_iID = 1;
    model->m_bReadFromInterface = true;
    meta->m_apFEMModelInfo.Add(model);
    for (int s = 1; s <= numStates; ++s)
    {
        XJDataStateInfo* info = new XJDataStateInfo;
        info->m_iID = s;
        info->m_aiModelIDs.Add(1);
        info->m_aiGeometryIDs.Add(10);
        meta->m_apStateInfo.Add(info);
    }
    XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
    geometry->m_aiIDs.Add(10);
    meta->m_apFEMGeometryInfo.Add(geometry);
    XJDataResultInfo* scalar = new XJDataResultInfo;
    scalar->m_iID = 1;
    scalar->m_sName = "Temperature";
    scalar->m_mappingType = 1;
    meta->m_apScalarInfo.Add(scalar);
}
} // namespace BenchGeneratedModel
