#pragma once

#include <QDateEdit>

namespace qinv::inventario {

// A date picker of the count windows: the date shown "dd-MMM-yyyy" with the
// program's Spanish month table, whatever the workstation's locale; chosen
// in its calendar, with the arrow keys, or typed in any form the program
// reads dates in.
class FechaBox final : public QDateEdit {
    Q_OBJECT
public:
    explicit FechaBox(QWidget *parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime &dateTime) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
};

} // namespace qinv::inventario
