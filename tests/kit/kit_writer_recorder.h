// A writer table for the kit's model and state writers that writes no file:
// it keeps what the last write was handed (writer type, model, path, and for
// a state its definition, property object and values as the state's reads
// give them) and can be told to refuse the next writer or fail the next
// write. Installed for the lifetime of a WriterRecorder.
#ifndef KIT_WRITER_RECORDER_H
#define KIT_WRITER_RECORDER_H

#include "vis_modelwriters.h"
#include "vis_sdrclwt.h"
#include "vis_state.h"

#include <string>
#include <vector>

namespace kit_writer_recorder
{
struct Last
{
    int libtype = 0;
    vis_Model* model = nullptr;
    std::string path;
    int nument = 0, parenttype = 0, childtype = 0, datatype = 0;
    vis_RProp* rprop = nullptr;
    std::vector<size_t> start; // nument + 2 offsets into values
    std::vector<double> values;
    int stateWrites = 0;
    int failNext = 0;    // error code the next write leaves
    bool refuseNext = false;

    // The numbers of entity id (from 1) of the last state written.
    std::vector<double> Values(int id) const
    {
        if (id < 1 || id > nument)
            return {};
        return std::vector<double>(values.begin() + static_cast<long>(start[size_t(id)]),
                                   values.begin() + static_cast<long>(start[size_t(id) + 1]));
    }
};

inline Last& TheLast()
{
    static Last last;
    return last;
}

inline int Begin(vis_ModelWriter*)
{
    Last& l = TheLast();
    const bool refuse = l.refuseNext;
    l.refuseNext = false;
    return refuse ? 1 : 0;
}

inline bool TakeFailure(vis_ModelWriter* w)
{
    Last& l = TheLast();
    if (!l.failNext)
        return false;
    w->ierr = l.failNext;
    l.failNext = 0;
    return true;
}

inline void WriteModel(vis_ModelWriter* w, vis_Model* model, const char* path)
{
    Last& l = TheLast();
    l.libtype = w->libtype;
    l.model = model;
    l.path = path ? path : "";
    TakeFailure(w);
}

inline void WriteState(vis_ModelWriter* w, vis_State* state, vis_RProp* rprop, const char* path)
{
    Last& l = TheLast();
    l.stateWrites++;
    if (TakeFailure(w))
        return;
    l.libtype = w->libtype;
    vis_StateInq(state, &l.nument, &l.parenttype, &l.childtype, &l.datatype);
    l.rprop = rprop;
    l.path = path ? path : "";
    l.values.clear();
    l.start.assign(size_t(l.nument) + 2, 0);
    std::vector<double> buf;
    for (int k = 1; k <= l.nument; k++)
    {
        l.start[size_t(k)] = l.values.size();
        int flag = 0, ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataStat(state, 1, &k, &flag);
        if (!flag)
            continue;
        vis_StateDataNum(state, k, &ndat, &nchild, &nsec);
        const size_t n = size_t(ndat > 0 ? ndat : 0);
        buf.assign(n + 1, 0.0);
        vis_StateDatadv(state, 1, &k, buf.data());
        l.values.insert(l.values.end(), buf.begin(), buf.begin() + static_cast<long>(n));
    }
    l.start[size_t(l.nument) + 1] = l.values.size();
}

class WriterRecorder
{
  public:
    WriterRecorder()
    {
        TheLast() = Last();
        m_previous = vis_ModelWriterSetFun(&Table());
    }
    ~WriterRecorder() { vis_ModelWriterSetFun(m_previous); }
    WriterRecorder(const WriterRecorder&) = delete;
    WriterRecorder& operator=(const WriterRecorder&) = delete;

    const Last& last() const { return TheLast(); }
    void FailNext(int code) { TheLast().failNext = code; }
    void RefuseNext() { TheLast().refuseNext = true; }

  private:
    static const vis_ModelWriterFun& Table()
    {
        static const vis_ModelWriterFun table = {&Begin, &WriteModel, &WriteState};
        return table;
    }
    const vis_ModelWriterFun* m_previous = nullptr;
};
} // namespace kit_writer_recorder

#endif
