#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QGridLayout;
class QLineEdit;

namespace qinv::ui {
class Form;
}

namespace qinv::traslados {

// The name of a warehouse by its code; "" when the code names none.
QString BodegaName(const QString &code);

// The warehouse code boxes of a transfer window, each with its name box: a
// double-click or F1 released in a code box opens the warehouse lookup, which
// writes the code and the name; leaving the box for another control of the
// window runs the window's check of it, and a refused check takes the focus
// back to the box. Leaving the window itself checks nothing.
class BodegaBoxes final : public QObject {
public:
    // True when the box may be left.
    using Check = std::function<bool(QLineEdit *code)>;

    BodegaBoxes(ui::Form &window, Check check);
    // A code box and its name box with their design names, laid out on `row`
    // of `grid` after their label.
    std::pair<QLineEdit *, QLineEdit *> addRow(QGridLayout *grid, int row, const char *label, const char *codeName,
                                               const char *nameName);
    void add(QLineEdit *code, QLineEdit *name);
    QLineEdit *nameOf(const QLineEdit *code) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLookup(QLineEdit *code);

    ui::Form &m_window;
    Check m_check;
    std::vector<std::pair<QLineEdit *, QLineEdit *>> m_boxes;
};

} // namespace qinv::traslados
