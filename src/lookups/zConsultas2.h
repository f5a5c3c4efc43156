#pragma once

#include <QString>
#include <QStringList>

#include "lookups/PickList.h"
#include "platform/ui/Form.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// The second generic single-choice lookup: a search box `Consulta` above the
// grid `vsData`, and the label `Param1` at the foot that carries the kind's
// parameter (an item code, a customer code or a revaluation number). The
// opener names one of fifteen kinds (gLookupKind), a return mode
// (gLookupMode, any case) and the controls that receive the choice. Every
// activation disables the opener, lays the grid out for the kind and empties
// it; the search sends the typed text as it stands (quoted).
//
// Two modes return nothing to the opener: "CIDET" stores a margin and
// "REVCOS" a new cost against the chosen presentation, after asking for the
// number; a value that is not a plain decimal number, or a refusal of the
// server, keeps the window open with its list.
//
// Keys: Enter in the search box searches, Esc closes, Down moves into a grid
// that holds rows. Enter or a double-click in the grid chooses the current
// row; Esc goes back to the search box. Closing by any means enables the
// opener and gives the focus to the code box in the modes that fill it, to
// the opener otherwise.
class zConsultas2 final : public ui::Form {
    Q_OBJECT
public:
    zConsultas2();

    QLineEdit *searchBox() const { return m_Consulta; }
    ui::Grid *grid() const { return m_vsData; }
    QLabel *param1() const { return m_Param1; }

    // Lists the kind's rows for the text of the search box; false when the
    // server failed, which leaves the grid as it was.
    bool RunConsulta();

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void shapeColumns();
    void ReturnSelection();
    void onGridKeyDown(QKeyEvent *event);

    QLineEdit *m_Consulta;
    ui::Grid *m_vsData;
    QLabel *m_Param1;

    // Rebuilt on every activation from the shared values.
    int m_kind = 0;
    QStringList m_titles;
    QStringList m_fields;
    QString m_base;
};

// The opener's side: the hand-over values, Param1 and, when given, the
// caption; then the window is shown and disables the opener itself.
struct Consultas2Request : LookupRequest {
    QString caption; // empty: "Consultas"
};
zConsultas2 &openConsultas2(QWidget *caller, const Consultas2Request &request);

} // namespace qinv
