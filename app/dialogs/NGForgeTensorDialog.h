// The modeless dialog that shows one tensor result of the active case's
// database as the case's ellipsoid overlay, for the state of the active
// view, with the overlay's scale, skip, shading and colours.
#ifndef NGFORGETENSORDIALOG_H
#define NGFORGETENSORDIALOG_H

#include "NGForgeTensorDialog_base.h"
#include "NGShownCase.h"

#include "XJOIdArrays.h"

class NGDocInfo;
class NGForgeReader;

class NGForgeTensorDialog : public NGForgeTensorDialog_base
{
    Q_OBJECT

  public:
    // The colour the user picks (the standard colour dialog by default);
    // a test puts its own chooser in. Null puts the default back.
    typedef QColor (*ColorChooser)(const QColor& initial, QWidget* parent, const QString& title);
    static void SetColorChooser(ColorChooser chooser);

    NGForgeTensorDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGForgeTensorDialog() override;

    // Lists the tensor results of the active case's database and shows the
    // overlay's settings; 0 without an active case. The dialog follows the
    // active case from then on: it is filled again for another case when it
    // becomes the active window, or when one of its buttons is used while
    // it still shows the former case.
    int Init(NGForgeReader* reader);
    NGForgeReader* GetReader() const { return m_pReader; }
    // The reader goes away: it is no longer told of the dialog's end.
    void DetachReader() { m_pReader = nullptr; }
    // Empties the active case's overlay and redraws.
    void ClearTensors();
    int FillDocInfo(NGDocInfo* info);
    // Row i of the list: the result ID and the name shown.
    const XJIdNameArray& GetTensorList() const { return m_tensors; }

  public slots:
    void reject() override;

  protected:
    bool event(QEvent* event) override;

  protected slots:
    void slotClose();
    void slotClear();
    void slotApply();
    void slotSelectColor();

  private:
    void SetSwatch(const QColor& color);
    // The list and the overlay's settings as the active case has them.
    void Fill();
    // Fills the dialog again when the active case is not the case it
    // shows; true when it did.
    bool FollowActiveCase();
    bool ShowsActiveCase() const;

    XJIdNameArray m_tensors;
    NGForgeReader* m_pReader = nullptr; // not owned
    NGShownCase m_shownCase; // the case the list shows
};

#endif
