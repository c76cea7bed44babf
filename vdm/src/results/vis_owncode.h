/* vis_owncode.h - an operation's own failures told from a code stored
 * before it (not part of the kit's calls).
 *
 * A result object keeps the code of its last failure in ierr until its
 * Error call collects it, and a later successful call leaves it there. An
 * operation that judges its inner calls by ierr would take such an earlier,
 * uncollected code for a failure of its own and stop without a word. So it
 * puts the stored code aside first: inside, ierr holds only what the
 * operation's own calls set; on leaving, a code set inside stays, else the
 * earlier one is back for its Error call.
 */
#ifndef VIS_OWNCODE_H
#define VIS_OWNCODE_H

namespace vis_owncode
{
/* T: any kit object with an int ierr */
template <class T> class OwnCode
{
  public:
    explicit OwnCode(T* o) : m_o(o), m_before(o->ierr) { o->ierr = 0; }
    ~OwnCode()
    {
        if (m_o->ierr == 0)
            m_o->ierr = m_before;
    }
    OwnCode(const OwnCode&) = delete;
    OwnCode& operator=(const OwnCode&) = delete;

  private:
    T* m_o;
    int m_before;
};

/* Runs call() with the stored code put aside; returns the code the call
   set, 0 when it set none. */
template <class T, class Call> int codeOf(T* o, Call&& call)
{
    OwnCode<T> own(o);
    call();
    return o->ierr;
}
} // namespace vis_owncode

#endif
