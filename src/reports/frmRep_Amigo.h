#pragma once

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QLineEdit;

namespace qinv {

// The free-zone customs stock report: per customs document, its entries and
// exits of a period with a running balance, in the form the free zone's
// control application asks for. The dates are typed day-month-year and go to
// the server with English month abbreviations ("01-Dec-2025").
class frmRep_Amigo final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_Amigo();

    // The date text a box's digits make ("01122025" -> "01-Dec-2025"), empty
    // with fewer than eight digits; the text may still be no real date.
    static QString dateText(const QString &typed);
    // The statement of the report with the dates last checked.
    QString statement() const;
    void print();

protected:
    bool onKeyPreview(QKeyEvent *event) override;

private:
    // Checks the box's date and keeps its text; shows "Fecha Invalida" when it fails.
    bool checkDate(QLineEdit *box, QString &kept);
    void openItemLookup(QLineEdit *box);
    void openDuaLookup();

    QLineEdit *m_FechaInicial;
    QLineEdit *m_FechaFinal;
    QLineEdit *m_IdArticuloIni;
    QLineEdit *m_IdArticuloFin;
    QLineEdit *m_IdDua;
    QString m_inicial;
    QString m_final;
};

// One numbered block per customs document, its rows with a running balance
// and the block's totals.
class arRep_Amigo final : public FrameLayout {
    Q_OBJECT
public:
    arRep_Amigo();

protected:
    void onReportStart() override;
    void onFormat(report::Section &section) override;

private:
    qint16 m_block = 0;
    double m_balance = 0;
};

} // namespace qinv
