#include "purchases/ReceiptLine.h"

#include <stdexcept>

#include "platform/db/Sql.h"

namespace qinv::compras {

QString WholeKey(const QString &text)
{
    bool whole = false;
    const qint64 key = text.toLongLong(&whole);
    if (!whole)
        throw std::runtime_error(QStringLiteral("El valor '%1' no es un numero entero.").arg(text).toStdString());
    // The number read goes, not the text: blanks, or whatever follows a NUL
    // that the conversion stopped at, stay out of the statement.
    return db::sqlNum(key);
}

namespace {

// The pieces both stores share, in the order each statement takes them.
QString warehouse(const ReceiptLine &l)
{
    return QStringLiteral("@IDBODEGA = ") + db::sqlText(l.idBodega);
}
QString priceType(const ReceiptLine &l)
{
    return QStringLiteral("@TIPO_PRECIO = ") + db::sqlText(l.tipoPrecio);
}
QString rate(const ReceiptLine &l)
{
    return QStringLiteral("@TASA = ") + db::sqlNum(l.tasa);
}
QString amounts(const ReceiptLine &l)
{
    return QStringLiteral("@CANTIDAD = ") + db::sqlNum(l.cantidad) + QStringLiteral(", @PRECIO = ") +
           db::sqlNum(l.precio);
}

} // namespace

QString AddLineStatement(const ReceiptLine &l)
{
    return QStringLiteral("Exec vekSetCompras @OPCION='B', @IDMOVIMIENTO = ") + WholeKey(l.idMovimiento) +
           QStringLiteral(", @NUMERO = ") + WholeKey(l.numero) + QStringLiteral(", @IDARTICULO = ") +
           db::sqlText(l.idArticulo) + QStringLiteral(", @IDPRESENTACION = ") + WholeKey(l.idPresentacion) +
           QStringLiteral(", @IDLOTE = ") + WholeKey(l.idLote) + QStringLiteral(", ") + warehouse(l) +
           QStringLiteral(", ") + priceType(l) + QStringLiteral(", ") + rate(l) + QStringLiteral(", ") + amounts(l);
}

QString ChangeLineStatement(const ReceiptLine &l)
{
    return QStringLiteral("Exec vekSetCompras @OPCION='C', @IDTABLA = ") + WholeKey(l.idTabla) + QStringLiteral(", ") +
           priceType(l) + QStringLiteral(", ") + rate(l) + QStringLiteral(", ") + warehouse(l) + QStringLiteral(", ") +
           amounts(l);
}

} // namespace qinv::compras
