#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

// The quantity of one line, stored on Enter: a new line of the movement
// document (its item, presentation and lot written here by the item search)
// or a changed quantity of the document's selected line; with
// gItemPickContext 2, a line of a physical count instead. gNewRecord tells a
// new line from a change. A quantity that is empty, 0 or no number stores
// nothing. After a stored line, and on Esc or the close box, the window
// goes back to its opener: the item search for a new line, the document
// otherwise.
class frmMov_ArtData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ArtData();

    // A line of the document whose quantity changes, as its list shows it.
    void setLine(const QString &codigo, const QString &descripcion, const QString &presentacion, const QString &lote,
                 const QString &cantidad);
    // A new line as the item search hands it over: captions and, in the
    // Tags, the ids the line is stored with.
    void setChoice(const QString &codigo, const QString &descripcion, const QString &presentacion,
                   const QString &idPresentacion, const QString &lote, const QString &idLote);
    // The customs declaration line of a new line: the declaration as shown,
    // its id, and the line number.
    void setDua(const QString &dua, const QString &idDua, const QString &lineaDua);

    // Enter: stores the line by the context.
    void save();
    // Esc: back to the opener without storing.
    void leave();

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;
    void onUnload() override;

private:
    QString lineStatement(double quantity) const;
    QString countStatement(double quantity) const;
    // The window to go back to after a stored line, or on leaving.
    QString returnTarget() const;
    void goBack();

    QLabel *m_IdArticulo;
    QLabel *m_Descripcion;
    QLabel *m_Presentacion;
    QLabel *m_Lote;
    QLabel *m_IdDua;
    QLabel *m_LineaDua;
    QLineEdit *m_Cantidad;
    bool m_wentBack = false;
};

} // namespace qinv
