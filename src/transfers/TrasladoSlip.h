#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace qinv::report {
class Document;
}

// The short slip of a transfer of the second flow, printed on a printer the
// user picks: the company, the transfer, its release, its warehouses and
// notes, who printed it, where and when, and a QR code of its tracking page.
namespace qinv::traslados {

// The printer's own fonts, chosen by name.
inline const QString slipTitleFont = QStringLiteral("FontB12[255]");
inline const QString slipFont = QStringLiteral("FontB11");

// The tracking web server the QR code leads to.
inline const QString trackingServer = QStringLiteral("https://rastreo.quorvantela.com:8443");

// A text of 64 characters or more broken before 64: each piece ends at the
// last blank of its first 63 characters, blank included, or, when they hold
// none, after 63 characters; what remains is the last piece. Every piece
// carries a carriage return (13) at its end, as the slip printer expects.
QStringList WrapSlipText(const QString &text);

// What the slip shows of the transfer: the grid row it was printed from and
// the server's answer for the print.
struct SlipValues {
    QString numero;
    QString fecha; // as the list shows it
    QString saleDe;
    QString entraEn;
    QVariant liberado;
    QString notas;
    QString usuario;
    QString idEquipo;
    QVariant fechaImpresion;
};

// The lines printed under the company name, in order, up to the empty line
// that closes them.
QStringList SlipLines(const SlipValues &values);

// The address the QR code holds; the values go in as they are.
QString SlipQrText(qint64 idCliente, const QString &idAgencia, const QString &numero);

// The file of the QR picture: "QR/qr.bmp" in the program's folder, the folder
// made when missing; a folder of the user's own when the program's cannot be
// written.
QString SlipQrFile();

// The slip as the printer prints it, line after line from the top, in
// centimetres turned into twips.
class SlipDocument {
public:
    SlipDocument();
    ~SlipDocument();
    SlipDocument(const SlipDocument &) = delete;
    SlipDocument &operator=(const SlipDocument &) = delete;

    void setFont(const QString &family);
    void print(const QString &line);
    // A picture file at its own size, its left edge `leftCm` from the margin, at the current height.
    void printPicture(const QString &file, double leftCm);
    void moveDown(double cm);
    // The current height, in twips from the top.
    int currentY() const { return m_y; }
    const report::Document &document() const { return *m_doc; }

private:
    std::unique_ptr<report::Document> m_doc;
    int m_font = -1;
    int m_lineHeight = 0;
    int m_y = 0;
};

// Centimetres in twips.
int cmToTwips(double cm);

} // namespace qinv::traslados
