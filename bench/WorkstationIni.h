#pragma once

#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "platform/ini/Ini.h"
#include "shell/Session.h"

// The workstation's qOne.ini of a real desk, in a folder of its own for as long
// as this lives: the windows read and write their remembered settings in it as
// the program does, instead of failing to open a file without a name.
class WorkstationIni {
public:
    struct Value {
        QString section;
        QString key;
        QString value;
    };

    explicit WorkstationIni(const std::vector<Value> &extra = {}) : m_previous(qinv::gConnections.gIniFile)
    {
        qinv::gConnections.gIniFile = m_folder.filePath(QStringLiteral("qOne.ini"));
        qinv::WriteIniValue(qinv::gConnections.gIniFile, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"),
                            QStringLiteral("1"));
        for (const Value &v : extra)
            qinv::WriteIniValue(qinv::gConnections.gIniFile, v.section, v.key, v.value);
    }
    ~WorkstationIni() { qinv::gConnections.gIniFile = std::move(m_previous); }
    WorkstationIni(const WorkstationIni &) = delete;
    WorkstationIni &operator=(const WorkstationIni &) = delete;

    bool ok() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};
