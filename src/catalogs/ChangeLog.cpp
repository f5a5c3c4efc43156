/*
 * Pairs each added text box or check box with the value it showed at the last recordLoaded call,
 * and text() compares that value with what the control shows now. The entries hold QPointers, so
 * once a control is destroyed its pointer becomes null and both record and text skip it.
 * recordLoaded has to run after the record fills the controls, or the log also reports the load
 * itself.
 */
#include "catalogs/ChangeLog.h"

#include <QCheckBox>
#include <QLineEdit>

namespace qinv {

void ChangeLog::addText(QLineEdit *box, const QString &what)
{
    Entry entry;
    entry.box = box;
    entry.what = what;
    m_entries.push_back(std::move(entry));
}

void ChangeLog::addFlag(QCheckBox *box, std::function<QString(bool on)> line)
{
    Entry entry;
    entry.flag = box;
    entry.line = std::move(line);
    m_entries.push_back(std::move(entry));
}

void ChangeLog::addFlag(QCheckBox *box, const QString &whenOn, const QString &whenOff)
{
    // The two texts are captured by value, so the caller's strings need not outlive the log.
    addFlag(box, [whenOn, whenOff](bool on) { return on ? whenOn : whenOff; });
}

void ChangeLog::record(Entry &entry)
{
    if (entry.box)
        entry.loadedText = entry.box->text();
    if (entry.flag)
        entry.loadedOn = entry.flag->isChecked();
}

void ChangeLog::recordLoaded(const QWidget *control)
{
    // The control is matched against both pointers, because an entry holds either a text box or a
    // check box.
    for (Entry &entry : m_entries)
        if (entry.box == control || entry.flag == control)
            record(entry);
}

void ChangeLog::recordLoaded()
{
    for (Entry &entry : m_entries)
        record(entry);
}

QString ChangeLog::text() const
{
    QString log;
    for (const Entry &entry : m_entries) {
        // A text entry leaves flag null, so the else branch only reaches flag entries.
        if (entry.box && entry.box->text() != entry.loadedText)
            log += QStringLiteral("El usuario modifico ") + entry.what + QStringLiteral(" de [") + entry.loadedText +
                   QStringLiteral("] a [") + entry.box->text() + QStringLiteral("]\n");
        else if (entry.flag && entry.flag->isChecked() != entry.loadedOn)
            log += entry.line(entry.flag->isChecked()) + QLatin1Char('\n');
    }
    return log;
}

} // namespace qinv
