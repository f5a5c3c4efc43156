#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace qinv {

// The change text a save sends for the server's audit: one line per field
// whose value differs from the value recorded when the record was loaded,
// in the order the fields were added, each line ended by a line feed
// (character 10); empty when nothing changed. Texts are compared exactly;
// a flag's line is worded by the state its box shows now, so a flag ticked
// and unticked again logs nothing.
class ChangeLog {
public:
    // "El usuario modifico " + what + " de [" + loaded + "] a [" + now + "]".
    void addText(QLineEdit *box, const QString &what);
    // The line of a flag, given the state its box shows now.
    void addFlag(QCheckBox *box, std::function<QString(bool on)> line);
    // The same with a fixed wording for each state.
    void addFlag(QCheckBox *box, const QString &whenOn, const QString &whenOff);

    // Records what one control, or every control, shows now as its value at load.
    void recordLoaded(const QWidget *control);
    void recordLoaded();
    QString text() const;

private:
    struct Entry {
        QPointer<QLineEdit> box;
        QPointer<QCheckBox> flag;
        QString what;
        std::function<QString(bool)> line;
        QString loadedText;
        bool loadedOn = false;
    };
    static void record(Entry &entry);

    std::vector<Entry> m_entries;
};

} // namespace qinv
