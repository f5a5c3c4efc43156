/*
 * Each row holds its visible text and, as item data, a hidden key; lookups scan rows by that key.
 * While no row is current, a separate unlisted text can be shown in place of a row's, drawn by the
 * paint override. That text is dropped as soon as any row becomes current.
 */
#include "platform/ui/KeyCombo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qinv::ui {

KeyCombo::KeyCombo(QWidget *parent) : QComboBox(parent)
{
    // Only a real row clears the unlisted text; index -1, set by showUnlisted before it stores its
    // text, keeps it.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0)
            m_unlisted.clear();
    });
}

void KeyCombo::addRow(const QString &text, const QString &key)
{
    addItem(text, key);
}

void KeyCombo::addJoinedRow(const QString &row)
{
    // "Box;B;x" gives text "Box" and key "B;x"; a row with no ";" gets an empty key.
    const qsizetype cut = row.indexOf(QLatin1Char(';'));
    if (cut < 0)
        addRow(row, QString());
    else
        addRow(row.left(cut), row.mid(cut + 1));
}

QString KeyCombo::key() const
{
    return keyAt(currentIndex());
}

QString KeyCombo::keyAt(int row) const
{
    // Index -1 (nothing chosen) and any out-of-range row yield an empty key.
    if (row < 0 || row >= count())
        return {};
    return itemData(row).toString();
}

int KeyCombo::findKey(const QString &key) const
{
    for (int i = 0; i < count(); ++i)
        if (keyAt(i) == key)
            return i;
    return -1;
}

bool KeyCombo::setCurrentKey(const QString &key)
{
    const int row = findKey(key);
    // A missing key passes -1, which leaves no row chosen.
    setCurrentIndex(row);
    return row >= 0;
}

void KeyCombo::showUnlisted(const QString &text)
{
    setCurrentIndex(-1);
    m_unlisted = text;
    update();
}

QString KeyCombo::shownText() const
{
    return currentIndex() >= 0 ? currentText() : m_unlisted;
}

void KeyCombo::paintEvent(QPaintEvent *event)
{
    if (currentIndex() >= 0 || m_unlisted.isEmpty()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As a chosen row is drawn: the placeholder's grey would read as
    // "nothing chosen".
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws this text as the combo's current value.
    option.currentText = m_unlisted;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace qinv::ui
