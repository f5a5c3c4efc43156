/*
 * Turns a transfer's values into the text lines of a printed slip, and builds the slip as a
 * one-page report document with no margins. SlipLines writes labelled lines and wraps the long
 * ones with WrapSlipText. SlipDocument keeps a running vertical position and adds each line or
 * picture there on its single page. SlipQrText and SlipQrFile give the QR text and a writable path
 * for its image.
 */
#include "transfers/TrasladoSlip.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <cmath>

#include "platform/format/VbFormat.h"
#include "platform/report/PageModel.h"
#include "platform/sys/Sys.h"
#include "shell/Formato.h"

namespace qinv::traslados {

namespace {

constexpr int wrapAt = 64;
constexpr QChar carriageReturn = QChar(13);
const QString stampPatternTrasladoSlip = QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM");

QString stamp(const QVariant &value)
{
    return FormatOr(value, stampPatternTrasladoSlip, QString());
}

bool writableFolder(const QString &folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}

} // namespace

int cmToTwips(double cm)
{
    // Converts centimetres to twips by way of inches, rounded to the nearest value. At 1440 twips
    // per inch, 1 cm is 566.9, which gives 567.
    return int(std::lround(cm * report::twipsPerInch / 2.54));
}

QStringList WrapSlipText(const QString &text)
{
    QStringList pieces;
    QString rest = text;
    // While 64 or more characters remain, each pass cuts a piece of at most 63 characters, kept up
    // to and including its last blank. For example, a 70-character text whose last blank in its
    // first 63 is at index 59 gives a 60-character piece, then the remaining 10.
    while (rest.size() >= wrapAt) {
        // A run without a blank is cut where a line ends, so the rule always moves on.
        const qsizetype blank = rest.left(wrapAt - 1).lastIndexOf(QLatin1Char(' '));
        const qsizetype length = blank < 0 ? wrapAt - 1 : blank + 1;
        pieces << rest.left(length) + carriageReturn;
        rest = rest.mid(length);
    }
    // The rest always becomes a last piece, so an empty text gives one piece holding only the
    // carriage return.
    pieces << rest + carriageReturn;
    return pieces;
}

QStringList SlipLines(const SlipValues &v)
{
    QStringList lines;
    // Each labelled line is followed by an empty one for spacing. A wrapped field can take several
    // lines, each ending in its own carriage return.
    lines << QStringLiteral("Traslado No. ") + v.numero << QString();
    lines << QStringLiteral("De Fecha: ") + v.fecha << QString();
    // Without a release the label stands alone.
    lines << QStringLiteral("Liberado el: ") + stamp(v.liberado) << QString() << QString();
    lines << WrapSlipText(TrimBlanks(QStringLiteral("Sale de: ") + v.saleDe));
    lines << WrapSlipText(TrimBlanks(QStringLiteral("Entra en: ") + v.entraEn)) << QString();
    lines << WrapSlipText(TrimBlanks(QStringLiteral("Notas: ") + v.notas)) << QString();
    lines << QStringLiteral("Imprime: ") + v.usuario << QString();
    lines << QStringLiteral("Equipo: ") + v.idEquipo << QString();
    lines << QStringLiteral("Fecha: ") + stamp(v.fechaImpresion) << QString();
    return lines;
}

QString SlipQrText(qint64 idCliente, const QString &idAgencia, const QString &numero)
{
    return trackingServer + QStringLiteral("/t/t.asp?c=") + QString::number(idCliente) + QStringLiteral("&a=") +
           idAgencia + QStringLiteral("&t=") + numero;
}

QString SlipQrFile()
{
    QString folder = QDir(sys::programFolder()).filePath(QStringLiteral("QR"));
    // The program folder is used when it can be made and is writable. Otherwise the per-user
    // application data folder is used, and it is created too.
    if (!writableFolder(folder))
        folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("QR"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("qr.bmp"));
}

SlipDocument::SlipDocument() : m_doc(std::make_unique<report::Document>())
{
    m_doc->setup.setMargins(0, 0, 0, 0);
    m_doc->pages.emplace_back();
    setFont(slipFont);
}

SlipDocument::~SlipDocument() = default;

void SlipDocument::setFont(const QString &family)
{
    report::TextFont font;
    font.family = family;
    font.size = family == slipTitleFont ? 12 : 11;
    m_font = m_doc->fontIndex(font);
    // The line height is 120% of the point size, at 20 twips per point: 11 points give 264 and 12
    // give 288.
    m_lineHeight = int(std::lround(font.size * 20 * 1.2));
}

void SlipDocument::print(const QString &line)
{
    report::PageItem item;
    item.kind = report::ItemKind::Text;
    item.font = m_font;
    item.x = 0;
    item.y = m_y;
    item.w = m_doc->setup.paperSize().width();
    item.h = m_lineHeight;
    item.text = line;
    item.name = QStringLiteral("Line");
    m_doc->pages.back().items.push_back(std::move(item));
    m_y += m_lineHeight;
}

void SlipDocument::printPicture(const QString &file, double leftCm)
{
    const QImage picture(file);
    // A file that cannot be read adds nothing and leaves the position unchanged.
    if (picture.isNull())
        return;
    // Its own size, at the resolution the file gives (or the screen's).
    const double perMetre = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
    // With no density in the file, 96 dots per inch is assumed. At 1440 twips per inch, one pixel
    // is then 15 twips.
    const double twipsPerPixel = report::twipsPerInch / (perMetre * 0.0254);
    report::PageItem item;
    item.kind = report::ItemKind::Image;
    item.image = m_doc->imageIndex(picture);
    item.x = cmToTwips(leftCm);
    item.y = m_y;
    item.w = int(std::lround(picture.width() * twipsPerPixel));
    item.h = int(std::lround(picture.height() * twipsPerPixel));
    item.name = QStringLiteral("Picture");
    // Unlike print, adding a picture leaves the vertical position where it was.
    m_doc->pages.back().items.push_back(std::move(item));
}

void SlipDocument::moveDown(double cm)
{
    m_y += cmToTwips(cm);
}

} // namespace qinv::traslados
