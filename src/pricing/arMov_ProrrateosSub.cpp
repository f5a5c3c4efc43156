/*
 * Builds the four lists that the landed-cost report nests inside itself. Each constructor keeps a
 * static table of columns and passes it to buildList, which puts a caption for each column in the
 * report header, a field for each column on the detail line, and a rule under the captions and at
 * the end. The expense list then replaces the footer with a wider one that holds a total. The
 * price list gives each detail line a background colour as it is formatted, and resets that colour
 * at the start of each run.
 */
#include "pricing/arMov_ProrrateosSub.h"

namespace qinv {

namespace {

const QString kNarrowProrrateosSub = QStringLiteral("Arial Narrow");
const QString kAmountProrrateosSub = QStringLiteral("#,##0.00");
const QString kDate = QStringLiteral("d-mmm-yyyy");
constexpr int kLine = 180;

struct ListColumn {
    const char *caption; // "" for a field under the caption of the one before
    const char *field;
    int left;
    int width;
    const QString *format = nullptr;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Captions over a rule (in as many lines as `captionLines`), one line per
// row, a rule at the end.
template <size_t N> void buildList(report::Report &r, const ListColumn (&columns)[N], int width, int captionLines = 1)
{
    // With one caption line the caption band is 180 high, the header 225 and the rule sits at 195;
    // with two lines these become 360, 405 and 375.
    const int captionHeight = kLine * captionLines;
    report::Section &head = r.reportHeader();
    head.setHeight(captionHeight + 45);
    report::Section &row = r.detail();
    row.setHeight(kLine);
    for (const ListColumn &c : columns) {
        const QString field = QLatin1String(c.field);
        // A column with an empty caption gets only its field, under the caption of the column
        // before it. Captions are named "l" plus the field name, for example "lOC".
        if (*c.caption)
            head.addLabel(QStringLiteral("l") + field, QRect(c.left, 0, c.width, captionHeight),
                          QLatin1String(c.caption))
                .font(kNarrowProrrateosSub, 7, true)
                .wrap()
                .align(c.alignment | Qt::AlignBottom);
        // The field's name and the column it reads are both taken from `field`, and a null format
        // becomes an empty format string.
        row.addField(field, QRect(c.left, 0, c.width, kLine), field, c.format ? *c.format : QString())
            .font(kNarrowProrrateosSub, 7)
            .align(c.alignment);
    }
    head.addLine(QStringLiteral("RuleHead"), 0, captionHeight + 15, width, captionHeight + 15);
    // These lists carry no page header or footer, so their heading and end rule come only from the
    // report header and footer.
    r.pageHeader().setHeight(0);
    r.pageFooter().setHeight(0);
    report::Section &end = r.reportFooter();
    end.setHeight(60);
    end.addLine(QStringLiteral("RuleEnd"), 0, 15, width, 15);
}

} // namespace

arMov_ProrrateosOC::arMov_ProrrateosOC() : report::Report(QStringLiteral("arMov_ProrrateosOC"))
{
    static const ListColumn columns[] = {
        {"OC", "OC", 0, 900},
        {"PROVEEDOR", "IdProveedor", 900, 900},
        {"", "Nombre", 1800, 2880},
        {"FECHA", "Fecha", 4680, 1080, &kDate},
    };
    // "Nombre" has no caption, so it shares the PROVEEDOR heading and sits right after
    // IdProveedor.
    buildList(*this, columns, 5760);
}

arMov_ProrrateosDoc::arMov_ProrrateosDoc() : report::Report(QStringLiteral("arMov_ProrrateosDoc"))
{
    static const ListColumn columns[] = {
        {"DOCUMENTO", "Descripcion", 0, 2160},
        {"ID 1", "ID1", 2160, 900},
        {"ID 2", "ID2", 3060, 900},
        {"ID 3", "ID3", 3960, 900},
        {"FECHA", "FECHA", 4860, 900, &kDate},
    };
    buildList(*this, columns, 5760);
}

arMov_ProrrateosGG::arMov_ProrrateosGG() : report::Report(QStringLiteral("arMov_ProrrateosGG"))
{
    static const ListColumn columns[] = {
        {"GASTO", "GASTO", 0, 2160},
        {"PROVEEDOR", "PROVEEDOR", 2160, 2160},
        {"DOCUMENTO", "DOCUMENTO", 4320, 1080},
        {"SERIE", "SERIE", 5400, 720},
        {"NUMERO", "NUMERO", 6120, 900},
        {"DISTRIBUCION", "DISTRIBUCION", 7020, 1080},
        {"VALOR", "VALOR", 8100, 900, &kAmountProrrateosSub, Qt::AlignRight},
    };
    buildList(*this, columns, 9000);
    // This replaces the 60-high footer that buildList set, making it 240 high. RuleEnd stays at
    // 15, so the total line begins at 45, just below it.
    report::Section &end = reportFooter();
    end.setHeight(kLine + 60);
    end.addLabel(QStringLiteral("lTotal"), QRect(7020, 45, 1080, kLine), QStringLiteral("TOTAL:"))
        .font(kNarrowProrrateosSub, 7, true)
        .align(Qt::AlignRight);
    // The footer field is bound to VALOR and summed over the whole report, so it shows the total
    // of every expense line in this run.
    end.addField(QStringLiteral("SumValor"), QRect(8100, 45, 900, kLine), QStringLiteral("VALOR"), kAmountProrrateosSub)
        .font(kNarrowProrrateosSub, 7, true)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
}

arMov_ProrrateosPre::arMov_ProrrateosPre() : report::Report(QStringLiteral("arMov_ProrrateosPre"))
{
    static const ListColumn columns[] = {
        {"PRESENTACION", "Presentacion", 0, 2880},
        {"COSTO ANTERIOR", "C_A", 2880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
        {"COSTO COMPRA", "C_C", 3880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
        {"COSTO PROMEDIO", "C_P", 4880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
        {"PRECIO PROMEDIO", "Precio_P", 5880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
        {"PRECIO SISTEMA", "Precio_A", 6880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
        {"PRECIO SUGERIDO", "Precio_S", 7880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
        {"PRECIO FINAL", "Precio_F", 8880, 1000, &kAmountProrrateosSub, Qt::AlignRight},
    };
    // Two caption lines give the wrapped two-word captions in the 1000-wide columns room to fit.
    buildList(*this, columns, 10080, 2);
}

void arMov_ProrrateosPre::onReportStart()
{
    // The reset makes each run start on a white line, even when the same instance was formatted
    // before.
    m_grey = false;
}

void arMov_ProrrateosPre::onFormat(report::Section &section)
{
    if (&section != &detail())
        return;
    // White first, then grey and white in turn.
    section.setBackColor(m_grey ? QColor(192, 192, 192) : QColor(Qt::white));
    // The flag changes only on detail sections, so header and footer formatting does not break the
    // white and grey pattern.
    m_grey = !m_grey;
}

} // namespace qinv
