#pragma once

#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qinv {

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

// Runs `check` when the focus leaves `box` for another control of the same
// window, other than those in `exempt` (the buttons that run the same check
// themselves, or leave without saving). A check that fails puts the focus
// back into the box and selects its text. Leaving because another window was
// activated, a box was shown or the window was disabled checks nothing.
void CheckOnLeave(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt = {});

} // namespace qinv
