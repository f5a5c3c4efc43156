#pragma once

#include "platform/ui/Form.h"
#include "transfers/TrasladosCaller.h"

class QLabel;
class QToolBar;

namespace qinv::ui {
class Grid;
}

namespace qinv {

// The transfers of the second flow by exit and entry warehouse, status and
// dates. From here a transfer is created (the shared header window), opened
// in its document window, released under its document lock and its slip
// printed. The list keeps the statement of its last filter (label gSQL) and
// every refresh repeats it. It is disabled, not hidden, while a window it
// opened is open, and that window gives it the turn back.
class frmMov_Traslados2Con final : public ui::Form, public TrasladosCaller {
    Q_OBJECT
public:
    // Columns of vsData; column 0 is the narrow fixed one.
    enum Column { ColNumero = 1, ColFecha, ColSaleDe, ColEntraEn, ColEstado };

    frmMov_Traslados2Con();

    // The list read again with the statement of gSQL.
    void getTraslados2();
    QString listStatement() const;
    void setListStatement(const QString &sql);

    void OpenTraslado();
    void ReleaseTraslado();
    // The slip of the selected transfer, on a printer the user picks.
    void PrintTraslado();

    ui::Grid *grid() const { return m_vsData; }
    QToolBar *toolbar() const { return m_toolbar; }

    // A transfer created from here has been in the editor.
    void trasladoEditorClosed() override { getTraslados2(); }

protected:
    void onLoad() override;

private:
    void filtro();
    void nuevo();
    bool hasSelectedRow() const;
    int selectedNumero() const;

    QToolBar *m_toolbar;
    QLabel *m_gSQL;
    ui::Grid *m_vsData;
};

} // namespace qinv
