#pragma once

#include <QDate>
#include <QLineEdit>
#include <QString>

#include <optional>

#include "platform/ui/LeaveCheck.h"

namespace qinv {

using ui::CheckOnLeave;

// A masked day-month-year box: "__-__-____" while empty, "dd-MM-yyyy" when
// filled. Only a whole, real date reads as a date: "31-02-2025" and a box
// left half typed do not.
class DateBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    void setDate(const QDate &date);
    std::optional<QDate> date() const;
    // The date as the server reads it, "yyyy-MM-dd"; raises with `message`
    // when the box holds no date, so that no statement carries a bad one.
    QString isoDate(const QString &message) const;
};

} // namespace qinv
