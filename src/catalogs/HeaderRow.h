#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QLabel;

namespace qinv {

// The record a catalog window belongs to, as its windows show it above their
// fields: a bold caption ("FAMILIA:", "Artículo:") and the named labels that
// receive the record's values, left-aligned.
// The catalog's name in big bold letters after a bullet (label lCatalogos).
QLabel *TitleLabel(const QString &title);

QHBoxLayout *HeaderRow(const QString &caption, std::initializer_list<std::pair<QLabel **, const char *>> labels);

} // namespace qinv
