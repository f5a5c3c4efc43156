#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

namespace qinv {

// A box that has a look-up: F1 or a double-click in the box opens it. What
// the box checks when it is left is the window layer's leave check
// (ui::CheckOnLeave).
class LookupBox final : public QObject {
    Q_OBJECT
public:
    LookupBox(QLineEdit *box, std::function<void()> lookUp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    std::function<void()> m_lookUp;
};

} // namespace qinv
