#pragma once

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalogs/Register.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {

// A window standing for whoever opens a catalog edit window for a quick add:
// it carries the code and description boxes the catalogs write back into.
// Built directly, not through the single instance, as the item generator
// builds its own presentation window.
class QuickAddCaller final : public ui::Form {
public:
    explicit QuickAddCaller(const QString &windowName)
    {
        setObjectName(windowName);
        setCaption(QStringLiteral("Presentaciones - Informacion General"));
        auto *layout = new QFormLayout(this);
        for (const char *name : {"IdEmpaque", "EmpaqueDescripcion", "IdMedida", "MedidaDescripcion", "IdTipoArticulo",
                                 "TipoDescripcion", "idMarcaArticulo", "MarcaDescripcion"})
            ui::addNamedRow<QLineEdit>(layout, QLatin1String(name), name);
    }
    QString text(const char *box) const { return findChild<QLineEdit *>(QLatin1String(box))->text(); }
};

// The item list, as far as the per-item catalogs meet it: a window of that
// name that they enable again when they close.
class ItemListStandIn final : public ui::Form {
public:
    ItemListStandIn()
    {
        setObjectName(QStringLiteral("frmCat_ArticulosCon"));
        setCaption(QStringLiteral("Articulos"));
        resize(200, 80);
    }
};

class CatalogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U1"));
        RegisterCatalogWindows();
    }

    // Opens the window the way the caller of a quick add does: new mode,
    // the placeholder in the code box, the caller disabled.
    template <class T>
    T &quickAdd(QuickAddCaller &caller, QLineEdit *(T::*codeBox)() const,
                const QString &placeholder = QStringLiteral("Auto..."))
    {
        gHand.gNewRecord = true;
        caller.setEnabled(false);
        T &edit = ui::form<T>();
        (edit.*codeBox)()->setText(placeholder);
        gHand.gCallerForm = &caller;
        edit.showForm();
        return edit;
    }

    QuickAddCaller &caller(const QString &name = QStringLiteral("frmCat_ArticulosPresentacionesData"))
    {
        auto *w = new QuickAddCaller(name);
        w->showForm();
        return *w;
    }

    template <class T> static bool isOpen() { return ui::FormRegistry::isLoaded<T>(); }
};

// Focus moves only in the active window: the offscreen desktop activates a
// shown window once its events have run.
inline void waitActive(QWidget &window)
{
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
}

inline void click(QWidget &window, const char *button)
{
    child<QPushButton>(window, button)->click();
}

inline void press(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
}

// Types into a box and leaves it with Tab, as a user does.
inline void fill(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    type(box, text);
}

inline void clickHeader(ui::ListView *list, int column)
{
    QHeaderView *h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

inline void doubleClickRow(ui::ListView *list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QPoint at = row < list->count() ? rect.center() : QPoint(5, 5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline QStringList column(const ui::ListView *list, int n)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->subItem(r, n);
    return texts;
}

} // namespace qinv::test
