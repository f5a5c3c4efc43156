#pragma once

#include <QColor>
#include <QString>

#include "platform/report/Report.h"

namespace qinv {

// What the three reports of a counting day share: the logo, the company,
// the title, the warehouse and the day (long, upper case) in the page
// header; pages, the server's REPORTDATE and the user in the footer; grey
// and white rows, the first grey. Each launch is a new instance.
class CiclicoReport : public report::Report {
    Q_OBJECT
public:
    // The header values and the statement, then the preview. A failing
    // statement reaches the caller.
    void launch(const QString &statement, const QString &bodega, const QString &fecha);

protected:
    explicit CiclicoReport(const QString &name);
    void addHeading(report::Section &section, const QString &title);
    void addFooter();

    void onReportStart() override;
    void onFormat(report::Section &section) override;

private:
    QColor m_shade;
};

// The count sheet of a day, with a box to write each count in; with another
// title, the presentations not counted.
class arMov_InventarioCiclico01 final : public CiclicoReport {
    Q_OBJECT
public:
    arMov_InventarioCiclico01();
    void setTitle(const QString &title);
};

// The differences of a day with the summary of its adjustment.
class arMov_InventarioCiclico02 final : public CiclicoReport {
    Q_OBJECT
public:
    arMov_InventarioCiclico02();
};

} // namespace qinv
