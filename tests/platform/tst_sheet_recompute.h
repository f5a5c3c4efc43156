#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// What a spreadsheet program shows once it has computed a workbook anew: the judge of a save that must leave every
// cell it did not mark computing what it computed before. openpyxl only reads the formulas; LibreOffice computes
// them.
namespace sheettest {

// One CSV record of LibreOffice's export: fields split at commas, quoted ones with their doubled quotes undone.
inline QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// Of each workbook at `paths`, every cell that shows something once LibreOffice has computed all its formulas on
// opening it, as "Hoja!B2" -> the text shown. One run of the program for all of them: it takes seconds to start.
inline std::vector<QMap<QString, QString>> recomputedCells(const QStringList &paths)
{
    std::vector<QMap<QString, QString>> out(size_t(paths.size()));
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "LibreOffice (soffice) is not installed: scripts/setup installs it";
        return out;
    }
    QTemporaryDir work;
    // A profile of its own, which computes every formula of a workbook as it opens it rather than showing the
    // values the file carries. Kept for the program's later runs, which then start in seconds.
    static QTemporaryDir profile;
    const QString settings = profile.filePath(QStringLiteral("user"));
    QFile xcu(settings + QStringLiteral("/registrymodifications.xcu"));
    if (!xcu.exists()) {
        QDir().mkpath(settings);
        if (!xcu.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write LibreOffice's settings";
            return out;
        }
        xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
        xcu.close();
    }
    QStringList arguments{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
        // UTF-8, values as shown, every sheet to a file of its own.
        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
        QStringLiteral("--outdir"), work.filePath(QStringLiteral("csv"))};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString copy = work.filePath(QStringLiteral("libro%1.xlsx").arg(i));
        if (!QFile::copy(paths[i], copy)) {
            ADD_FAILURE() << "cannot copy " << paths[i].toStdString();
            return out;
        }
        arguments << copy;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        ADD_FAILURE() << "LibreOffice did not compute the workbooks: " << process.readAll().toStdString();
        return out;
    }
    const QDir csv(work.filePath(QStringLiteral("csv")));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString prefix = QStringLiteral("libro%1-").arg(i);
        const QStringList files = csv.entryList({prefix + QStringLiteral("*.csv")}, QDir::Files);
        if (files.isEmpty())
            ADD_FAILURE() << "LibreOffice wrote no sheet of " << paths[i].toStdString() << ": "
                          << process.readAll().toStdString();
        for (const QString &name : files) {
            const QString sheet = name.mid(prefix.size(), name.size() - prefix.size() - 4);
            QFile f(csv.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << name.toStdString();
                continue;
            }
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (qsizetype row = 0; row < lines.size(); ++row) {
                const QStringList fields = csvFields(QString(lines[row]).remove(u'\r'));
                for (qsizetype column = 0; column < fields.size(); ++column) {
                    if (fields[column].isEmpty())
                        continue;
                    QString cell;
                    for (qsizetype c = column + 1; c > 0; c = (c - 1) / 26)
                        cell.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
                    out[size_t(i)].insert(sheet + u'!' + cell + QString::number(row + 1), fields[column]);
                }
            }
        }
    }
    return out;
}

} // namespace sheettest
