#pragma once

#include <QComboBox>
#include <QString>

namespace qinv::ui {

// A combo whose rows are a visible text and a hidden key, as the program's
// list combos hold them ("text;key").
class KeyCombo final : public QComboBox {
    Q_OBJECT
public:
    explicit KeyCombo(QWidget *parent = nullptr);

    void addRow(const QString &text, const QString &key);
    // A row given as cells joined by ";": the visible text first, the key second.
    // Only the first ";" splits, so a key may contain further ";".
    void addJoinedRow(const QString &row);
    void clearRows()
    {
        clear();
        m_unlisted.clear();
    }

    // Key of the current row, or "" when none is chosen.
    QString key() const;
    QString keyAt(int row) const;
    // Chooses the row with this key; false (and no row chosen) when absent.
    bool setCurrentKey(const QString &key);
    int findKey(const QString &key) const;

    // Shows `text` as the combo's value, in ordinary text, while no row is
    // chosen: a choice read with a record that is not (or no longer) among the
    // rows. Choosing a row replaces it; an empty text shows nothing.
    void showUnlisted(const QString &text);
    // What the combo shows: the chosen row's text, else the unlisted text.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_unlisted;
};

} // namespace qinv::ui
