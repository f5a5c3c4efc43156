#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// Texts of the program go into documents as UTF-8 strings: doc["llave"] = password.
template <> struct nlohmann::adl_serializer<QString> {
    template <class BasicJson> static void to_json(BasicJson &json, const QString &text) { json = text.toStdString(); }
};

// JSON documents of the electronic-document services. Members keep the order
// in which they were set or read: the services and the stored texts see them so.
namespace qinv::net::json {

using Json = nlohmann::ordered_json;

// The one emitter of every document and stored text: compact, members in
// order, UTF-8. Numbers: integers as integers, other values in the shortest
// decimal that reads back the same, never with an exponent and never with
// ".0" (12.0 -> 12, 1e-8 -> 0.00000001).
QString toText(const Json &json);
QByteArray toUtf8(const Json &json);

// How deep arrays and objects may nest in a document read from outside: far
// beyond any answer of the services, and shallow enough that copying,
// emitting and reading a document never run out of stack.
inline constexpr int MaxDepth = 256;

// The document in `text`, or an empty object when it is not JSON or nests
// deeper than MaxDepth. Never throws.
Json parse(const QByteArray &text);
Json parse(const QString &text);
// The same, telling apart a text that is no JSON at all (an empty body, a
// gateway's HTML page): none then.
std::optional<Json> tryParse(const QByteArray &text);

// The value at a path: members by name separated by ".", array entries by
// "[n]", or "[i]" for the entry `i` ("descripcion_errores[i].mensaje_error").
// Texts as they are, numbers as the emitter writes them, true/false, an object
// or array as its emitted text; Null and anything absent read as "".
QString text(const Json &json, std::string_view path, int i = 0);
// The entries of the array at the path; 0 when absent or not an array.
int count(const Json &json, std::string_view path);

} // namespace qinv::net::json
