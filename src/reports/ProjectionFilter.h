#pragma once

#include <QStringList>

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class Grid;
class ListView;
} // namespace ui

// What the two sales projections share: the item range, the invoice series
// the user ticks under the report key (each tick written to the server at
// once), the warehouses, and the answer handed over as a comma-separated file
// or as a new workbook. Each window builds its own statement.
class ProjectionFilter : public ReportFilter {
    Q_OBJECT
public:
    ui::ListView *series() const { return m_lvSeries; }

protected:
    // `csvName` is proposed for the file and names the workbook.
    ProjectionFilter(const char *name, const QString &caption, QString csvName);

    // A caption line over the boxes of one concern.
    void addHeading(const QString &text);
    // The item range: IdArticuloInicial and IdArticuloFinal, each opening the
    // item pick list, whose description lands in `t1`, hidden.
    void addItemBoxes();
    // The series list under its heading, then the warehouse heading.
    void addSeriesList();
    QPushButton *addCsvButton();
    QPushButton *addExcelButton();

    QString firstCode() const;
    QString lastCode() const;

    // The file: asked for first (a cancel runs nothing), then the header line,
    // then one line per row of `statement`'s answer: the descriptions quoted,
    // every other column as its plain value. The file keeps what was written
    // before a failure.
    void exportCsv(const QString &statement, const QStringList &columns);
    // The whole answer of `statement`, its column names over its rows, as a new workbook.
    void exportWorkbook(const QString &statement);

    // The tick or untick of one row, written under the key; a refusal is
    // shown and the row's box put back.
    bool writeTick(int row, bool ticked);

    void loadLists() override;
    QStringList closingDrops(const QString &key) const override;

private:
    QString m_csvName;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QLineEdit *m_t1 = nullptr;
    ui::ListView *m_lvSeries = nullptr;
    ui::Grid *m_vsData = nullptr;
};

// A projection's listing: codes, descriptions and figures of one row per
// presentation and agency, the range labels lRango and lFechas under the title.
class ProjectionLayout : public FrameLayout {
    Q_OBJECT
protected:
    // `figures` are the number columns, caption and answer column alike.
    ProjectionLayout(const QString &name, const QString &title, const QString &caption, int sideMargin,
                     const QStringList &figures, const QStringList &fields);
};

} // namespace qinv
