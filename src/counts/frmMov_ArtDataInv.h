#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace inventario {
class LocationBox;
}

// The quantity and location of one counted entry. It serves the window it is
// opened for (its parent): the capture of a count, to add an entry or to
// change the selected one, or the count grid, to add an entry. A new entry
// takes its item, presentation and lot from the item search (frmMov_ArtCon),
// which writes the labels and shows this window, and goes back to that
// search after storing; a change goes back to the capture. The locations
// offered are those of the count's warehouse, chosen with the arrow keys or
// the mouse only. It closes with its parent.
class frmMov_ArtDataInv final : public ui::Form {
    Q_OBJECT
public:
    enum class Mode { New, Change };

    frmMov_ArtDataInv();

    // The mode and the window served. The item search shows this window
    // without saying so: then gNewRecord and gItemPickContext say it.
    void serve(Mode mode, ui::Form *parent);
    Mode mode() const { return m_mode; }

    // The entry to change, as the capture list shows it.
    void fill(const QString &codigo, const QString &articulo, const QString &presentacion, const QString &lote,
              const QString &cantidad);

    // Enter in the quantity box.
    void SaveConteo();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The capture window (context 2) or the count grid.
    ui::Form *windowOfContext() const;
    QString newEntryStatement(double quantity) const;
    QString changeStatement(double quantity) const;
    // Esc in the location list.
    void leave();
    // Back to the item search, for the next presentation or lot.
    void backToSearch(bool toFirstLot);

    QLabel *m_IdArticulo;
    QLabel *m_Descripcion;
    QLabel *m_Presentacion;
    QLabel *m_Lote;
    inventario::LocationBox *m_cUbicacion;
    QLineEdit *m_Cantidad;
    Mode m_mode = Mode::New;
    QPointer<ui::Form> m_parent;
    QMetaObject::Connection m_parentGone;
    bool m_served = false;
};

} // namespace qinv
