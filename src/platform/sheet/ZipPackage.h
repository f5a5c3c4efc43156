#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/sheet/SaveTarget.h"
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
    // `shownAs`, when given, is the name the reader's refusals give the workbook in place of `path`.
    explicit ZipReader(const QString &path, const QString &shownAs = QString());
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
    // there until the package is written, and how many bytes were written to it.
    QString file = {};
    qint64 fileSize = 0;
};

// A new package holding exactly `parts`, in place of the file `target` writes once it is whole.
void writePackage(SaveTarget &target, const std::vector<PartData> &parts);
// The package read from `base`, with `parts` replaced or added and `removed` taken out, every other entry copied as
// it is, in place of the file `target` writes once it is whole: the file read itself, or another.
void updatePackage(SaveTarget &target, const HeldFile &base, const std::vector<PartData> &parts,
                   const QStringList &removed);
// The same for the package at `path`, as it is now.
void updatePackage(const QString &path, const std::vector<PartData> &parts, const QStringList &removed);

} // namespace qinv::sheet::detail
