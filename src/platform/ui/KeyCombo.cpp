#include "platform/ui/KeyCombo.h"

namespace qinv::ui {

KeyCombo::KeyCombo(QWidget *parent) : QComboBox(parent) {}

void KeyCombo::addRow(const QString &text, const QString &key) { addItem(text, key); }

void KeyCombo::addJoinedRow(const QString &row)
{
    const qsizetype cut = row.indexOf(QLatin1Char(';'));
    if (cut < 0)
        addRow(row, QString());
    else
        addRow(row.left(cut), row.mid(cut + 1));
}

QString KeyCombo::key() const { return keyAt(currentIndex()); }

QString KeyCombo::keyAt(int row) const
{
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
    setCurrentIndex(row);
    return row >= 0;
}

} // namespace qinv::ui
