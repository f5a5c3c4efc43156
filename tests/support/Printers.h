#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/sys/Sys.h"

// Readable Qt values in test failures, where GoogleTest would show their bytes. Every test program gets them
// through its precompiled header; a std::map or std::vector of them is printed element by element with these.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QLatin1String("\", \"")).prepend(QLatin1Char('"')).append(QLatin1Char('"')).toStdString()
        << '}';
}

// As JSON, compact: the keys in order, so that two that differ show where.
inline void PrintTo(const QJsonObject &o, std::ostream *os)
{
    *os << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonArray &a, std::ostream *os)
{
    *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonValue &v, std::ostream *os)
{
    const QByteArray inArray = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    *os << inArray.mid(1, inArray.size() - 2).toStdString();
}

// Its pairs, as GoogleTest prints a std::map: iterating a QMap gives its values alone.
template <class K, class V> void PrintTo(const QMap<K, V> &m, std::ostream *os)
{
    *os << '{';
    for (auto i = m.cbegin(); i != m.cend(); ++i) {
        *os << (i == m.cbegin() ? " (" : ", (");
        *os << ::testing::PrintToString(i.key()) << ", " << ::testing::PrintToString(i.value());
        *os << ')';
    }
    *os << (m.isEmpty() ? "}" : " }");
}

// The program's own values. GoogleTest finds a printer beside the type it prints, so these stay in its namespace.
namespace qinv::sys {

inline void PrintTo(Saved saved, std::ostream *os)
{
    switch (saved) {
    case Saved::Yes:
        *os << "Saved::Yes";
        return;
    case Saved::No:
        *os << "Saved::No";
        return;
    case Saved::Damaged:
        *os << "Saved::Damaged";
        return;
    case Saved::Unconfirmed:
        *os << "Saved::Unconfirmed";
        return;
    case Saved::Elsewhere:
        *os << "Saved::Elsewhere";
        return;
    }
    *os << "Saved(" << int(saved) << ')';
}

} // namespace qinv::sys
