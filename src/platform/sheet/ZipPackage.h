#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/sheet/XmlStream.h"

struct zip;

namespace qinv::sheet::detail {

// Limits on what one part may inflate to. A sheet or the shared strings are read a window at a time;
// the other parts are read whole. The limits keep an archive whose entries claim, or turn out, to be
// far larger than any workbook from taking the workstation's memory or time.
constexpr qint64 MaxStreamedPart = 512LL * 1024 * 1024;
constexpr qint64 MaxWholePart = 32LL * 1024 * 1024;

// What libzip's error `code` (ZIP_ER_*) means, as the end of a Spanish sentence, with the system's error
// (errno) it carries, 0 for none. A full disk is a write that failed, wherever libzip met it.
QString zipFailureText(int code, int systemError);

enum class FileKind { Missing, Unreadable, Package, Legacy, Other };
// What a file holds, from its first bytes; the name's extension is not trusted.
FileKind sniffFile(const QString &path);

// A workbook package open for reading. Part names are matched without regard to case, as the
// package format asks, and given without a leading '/'.
class ZipReader {
public:
    explicit ZipReader(const QString &path);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    bool contains(const QString &part) const;
    // The size the package states for a part once unpacked, or -1: a hint only, never trusted.
    qint64 statedSize(const QString &part) const;
    QByteArray read(const QString &part, qint64 limit = MaxWholePart) const;
    std::unique_ptr<ByteSource> stream(const QString &part, qint64 limit = MaxStreamedPart) const;

private:
    qint64 locate(const QString &part) const;

    QString m_path;
    struct zip *m_zip = nullptr;
};

struct PartData {
    QString name;
    QByteArray data;
    // Where the part's bytes are instead of `data`, when they were too many to hold: a file that stays
    // there until the package is written.
    QString file = {};
};

// The file a save to `path` writes: `path` itself, or the file its symbolic link leads to, through a chain of
// links, relative and absolute, as a spreadsheet program saves a workbook opened through a link. Written in its
// place, the link stays a link and every other way to the workbook finds what was saved. A link that leads
// nowhere (its file gone, or links that lead back to themselves) is refused: nothing is written anywhere.
QString savedFile(const QString &path);
// Refuses to write over the file at `path` when it is read-only, as a spreadsheet program leaves such a file as it
// is: when it carries no write permission at all (on Windows, the read-only attribute), or when the user may not
// write it. A package is written beside its file and renamed over it, which a folder the user may write in allows
// whatever the file's own permissions say. A file that is not there is not refused. Of a link, the file it leads
// to is asked (a link's own permissions say nothing), and one that leads nowhere is refused.
void refuseReadOnly(const QString &path);
// A new package at `path` holding exactly `parts`; the file is replaced only once it is whole. Both write the
// file `savedFile` names.
void writePackage(const QString &path, const std::vector<PartData> &parts);
// The package at `path` with `parts` replaced or added and `removed` taken out; every other entry is
// copied as it is. The file is replaced only once the new one is whole.
void updatePackage(const QString &path, const std::vector<PartData> &parts, const QStringList &removed);

} // namespace qinv::sheet::detail
