#pragma once
// Reading JSON answers of web services (the postal-code lookup) into a small ordered value tree.
// Objects keep their members in document order and compare keys exactly (case-sensitive); arrays keep
// their elements in order. There is no writer.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class JsonValue
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JsonValue() = default; // null
    static JsonValue fromBool(bool b);
    static JsonValue fromNumber(double d);
    static JsonValue fromString(const QString& s);
    static JsonValue newArray();
    static JsonValue newObject();

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBool() const { return m_kind == Kind::Bool; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }

    // Scalars; a value of another kind gives false, 0 or "".
    bool toBool() const { return m_kind == Kind::Bool && m_bool; }
    double toNumber() const { return m_kind == Kind::Number ? m_number : 0.0; }
    QString toString() const { return m_kind == Kind::String ? m_text : QString(); }

    // Elements of an array or members of an object; 0 for scalars.
    qsizetype count() const;

    // Arrays (0-based). at() out of range gives a null value.
    const JsonValue& at(qsizetype index) const;
    void append(const JsonValue& value);

    // Objects. A missing key reads as null. insert() replaces an existing member in place, so the
    // member keeps the position of its first appearance.
    bool contains(const QString& key) const;
    const JsonValue& value(const QString& key) const;
    const JsonValue& operator[](const QString& key) const { return value(key); }
    QStringList keys() const;
    void insert(const QString& key, const JsonValue& value);

    bool operator==(const JsonValue& other) const;

private:
    struct Container;
    Container& container();

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    double m_number = 0.0;
    QString m_text;
    // Arrays and objects share their contents between copies, as object references do.
    std::shared_ptr<Container> m_items;
};

// A malformed document. number() is 10001 for every syntax error, source() "JSONConverter", and
// message() shows the offending stretch of text with a caret under the failing character.
class JsonError : public std::runtime_error
{
public:
    JsonError(int number, const QString& message);
    int number() const { return m_number; }
    QString source() const { return QStringLiteral("JSONConverter"); }
    QString message() const { return m_message; }

private:
    int m_number;
    QString m_message;
};

// Parses a document whose root is an object or an array. Throws JsonError when the text is
// malformed; no partial tree is returned.
JsonValue InterpretaJson(const QString& texto);
