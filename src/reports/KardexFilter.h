#pragma once

#include "reports/ReportFilter.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class DateBox;
}

class FrameLayout;

// The two kardex filters: one item between two dates, optionally one
// warehouse, one presentation and one lot, printed with the server's running
// balances in drRep_Kardex_A. The presentation and lot ids live in the Tags of
// their boxes; the item, warehouse and lot are looked up when their box is
// left, and again, lot first, before a print.
//
// The full kardex chooses presentations and lots in zConsultas2 and only for
// a given item; the simple one in frmConsultas, asks the server for the
// simple form and leaves out the notes column.
class KardexFilter : public ReportFilter {
    Q_OBJECT
public:
    // The kind-A statement from the boxes as they stand.
    QString kardexStatement() const;
    // The leaving steps of the three looked-up boxes.
    void validateItem();
    void validateWarehouse();
    void validateLot();

protected:
    enum class Flavor { Full, Simple };
    KardexFilter(const char *name, const QString &caption, Flavor flavor);

    // The print of drRep_Kardex_A: the leaving steps lot, warehouse, item,
    // then the statement and the labels.
    void printKardex();
    // The labels every kardex layout takes from the window.
    void setLabels(FrameLayout &layout) const;
    QString sentDate(const ui::DateBox *box) const;

    void loadDefaults() override;
    bool onKeyPreview(QKeyEvent *event) override;

    QLineEdit *m_IDArticulo;
    QLineEdit *m_Descripcion;
    QLineEdit *m_IdPresentacion;
    QLineEdit *m_IdBodega;
    QLineEdit *m_Bodega;
    QLineEdit *m_IdLote;
    ui::DateBox *m_fInicial;
    ui::DateBox *m_fFinal;

private:
    bool needsItem() const;
    void lookUpName(QLineEdit *code, QLineEdit *name, const QString &sql, const QString &column);
    void openItemSearch();
    void openPresentations();
    void openLots();
    // The presentations or lots of the item: frmConsultas of `simpleKind` in
    // the simple kardex, zConsultas2 of `fullKind` in the full one.
    void openItemList(QLineEdit *box, qint16 simpleKind, qint16 fullKind, const QString &captionPrefix);

    Flavor m_flavor;
};

} // namespace qinv
