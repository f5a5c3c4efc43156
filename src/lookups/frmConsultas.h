#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "lookups/PickList.h"

namespace qinv {

namespace dbf {
class Table;
}

// The purchase lookup: a numbered kind (gLookupKind, 1 to 49) decides the
// caption, the columns, the statement, whether the list fills as soon as the
// window is shown, and which controls of the receiving window get the chosen
// row. Typed keys are upper-cased; Enter in the search box searches, Esc
// closes, Down moves into a list that holds rows. In the list Enter returns
// the selected row and closes; Esc goes back to the search box (or closes
// when the box is hidden, kinds 32 and 34); a double-click chooses nothing.
//
// The receiving window is the one that opened the list (kinds 32 and 34:
// gCallerForm2); it is enabled and focused again when the list closes.
// Kind 44 reads the accounting system's suppliers from its FoxPro table cc02,
// in the folder of qOne.ini's CONTA_DB / DB_PATH, opened read-only for as
// long as the list is open.
class frmConsultas final : public PickList {
    Q_OBJECT
public:
    frmConsultas();
    ~frmConsultas() override;

    // Fills the list for the kind and the search text; false when it failed.
    bool RunConsulta() { return reload(); }
    // Where the chosen row goes; set by the opener before showing.
    void setReceiver(QWidget *window) { m_receiver = window; }
    QWidget *receiver() const { return m_receiver; }
    // The accounting table of kind 44, while it is open.
    bool accountingTableOpen() const { return m_accounting != nullptr; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    QString statement() override;
    std::vector<QStringList> fetchRows() override;
    QStringList answerColumns() const override;
    bool handBack(int row) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseAccounting();

    qint16 m_kind = 0;
    QPointer<QWidget> m_receiver;
    std::unique_ptr<dbf::Table> m_accounting;
};

// The opener's side: the kind, the receiving window (disabled while the list
// is open) and, for kinds 32 and 34, the item code whose presentations or
// lots are listed.
frmConsultas &openConsultasCompra(QWidget *caller, qint16 kind, const QString &idArticulo = {});

} // namespace qinv
