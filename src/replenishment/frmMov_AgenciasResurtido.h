#pragma once

#include <QHash>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QTimer;

namespace qinv::db {
class Recordset;
}

namespace qinv::ui {
class Grid;
}

namespace qinv {

// The replenishment console: per presentation the distribution centre's stock
// and, for every agency the user has chosen, its maximum, minimum, stock,
// preparation, transit and quantity to replenish, with the total to replenish
// and the cells that need attention coloured. The server computes every
// figure; the console truncates quantities to whole units and sums the total.
class frmMov_AgenciasResurtido final : public ui::Form {
    Q_OBJECT
public:
    // Fixed columns; the agency groups start at FirstAgencyCol.
    enum Col {
        ColSearchId = 1,
        ColCodigo = 2,
        ColDescripcion = 3,
        ColIdPresentacion = 4,
        ColArticulo = 6,
        ColExistenciaCD = 9,
        ColReservado = 10,
        ColDisponible = 11,
        ColTotalRe = 12,
        FirstAgencyCol = 13
    };

    frmMov_AgenciasResurtido();

    // Rebuilds the agency column groups from the user's selection; empties the grid.
    void SetCols();
    // Loads the grid for the search text and family the filter window left.
    void GetDataResurtido();
    // Refreshes one presentation's row after a transfer line was added.
    void GetOneItem(qint32 idPresentacion);

    ui::Grid *vsData() const { return m_vsData; }
    QLabel *tConsulta() const { return m_tConsulta; }
    QLabel *tFamilia() const { return m_tFamilia; }
    QTimer *Timer1() const { return m_timer1; }
    QString statusText() const;

protected:
    void onLoad() override;

private:
    void timerFired();
    void openFilter();
    void openConfiguration();
    void exportExcel();
    void cellDoubleClicked(int row, int col);
    void columnResized(int col, int twips);
    void fillGrid(db::Recordset &answer);
    void showStatus(int position, int count);
    void applyRememberedWidth();
    // The column of an agency's code ("3,Ma"); -1 when the agency has no such column.
    int keyCol(const QString &agency, const QString &code) const;

    ui::Grid *m_vsData;
    QLabel *m_label1;
    QLabel *m_tConsulta;
    QLabel *m_tFamilia;
    QLabel *m_panel1;
    QTimer *m_timer1;
    int m_rememberedWidth = 0; // twips; 0 = none
    // Built by SetCols: column key to column, the first column of a key winning,
    // so that the distribution centre's "0,Ex" is the stock column.
    QHash<QString, int> m_keyCols;
    // Also built by SetCols: agency id to the first column of its group, for the load.
    QHash<QString, int> m_groupCols;
    // Filled by a load: presentation id to its grid row.
    QHash<qint64, int> m_rowOf;
};

} // namespace qinv
