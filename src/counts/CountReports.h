#pragma once

#include <QColor>
#include <QString>

#include "platform/report/Report.h"

namespace qinv {

// The four columns of the count list that head every count report.
struct CountBand {
    QString numero;
    QString fecha; // as the list shows it
    QString bodega;
    QString descripcion;
};

// The frame every physical count report shares: the company name and the
// title, the band of the count, the footer with its fixed picture, run date,
// user and pages, alternating rows where a layout has them, and the "Excel"
// tool of the preview, which exports every column of the report's statement.
// Each launch is a new instance, so what one launch changes never reaches
// the next.
class CountReport : public report::Report {
    Q_OBJECT
public:
    // The launch of every count report: the statement (kept in gSqlText), the
    // company, the count, the user; then the preview. A failing statement
    // reaches the caller.
    void launch(const QString &statement, const CountBand &count);

protected:
    struct Design {
        int leftMargin = 720;
        int rightMargin = 720;
        bool landscape = false;
        bool shaded = false;
        bool excel = true;
        int bodyWidth = 10710;
        QString previewCaption;
    };
    CountReport(const QString &name, const Design &design);

    // Company name and title at the top of `section`, then the count band.
    void addHeading(report::Section &section, int nameWidth, int titleWidth, const QString &title,
                    int fechaWidth = 1080);
    void addFooter(int height);

    void onReportStart() override;
    void onFormat(report::Section &section) override;
    void onToolbarClick(const QString &caption) override;

private:
    Design m_design;
    QColor m_shade;
};

// The count sheets, a writing line under "CONTEO" on each row.
class drMov_InventarioHojas final : public CountReport {
    Q_OBJECT
public:
    drMov_InventarioHojas();
};

// The products counted; the launcher turns it into the products not counted.
class drMov_InventarioContados final : public CountReport {
    Q_OBJECT
public:
    drMov_InventarioContados();
    // Title, caption and binding of the products not counted.
    void showNotCounted();
};

// What the three difference layouts share besides the frame.
class DiferenciasReport : public CountReport {
    Q_OBJECT
public:
    // Without the cost permission: the cost caption, field and total go.
    void hideCost();

protected:
    DiferenciasReport(const QString &name, bool landscape);
};

// Orders 1 to 4; order 4 shows the supplier in place of the lot.
class drMov_InventarioDiferencias final : public DiferenciasReport {
    Q_OBJECT
public:
    drMov_InventarioDiferencias();
    void showSupplier();
};

// Order 5: a group per family, each opening with the column captions.
class drMov_InventarioDiferenciasFam final : public DiferenciasReport {
    Q_OBJECT
public:
    drMov_InventarioDiferenciasFam();
};

// Orders 6 and 7: landscape, with supplier and locations, no cost.
class drMov_InventarioDiferenciasUbi final : public DiferenciasReport {
    Q_OBJECT
public:
    drMov_InventarioDiferenciasUbi();
};

} // namespace qinv
