#pragma once
// A small streaming JSON writer: keys in the order they are written, floats
// with at least four decimals, no trailing commas to keep track of.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const char* key);

    JsonWriter& String(const QString& s);
    JsonWriter& Int(int64_t v);
    JsonWriter& Float(double v);  // non-finite values as null
    JsonWriter& Null();

    // key + value in one call
    template <class T>
    JsonWriter& Field(const char* key, const T& v) {
        Key(key);
        return Value(v);
    }
    JsonWriter& Value(const QString& s) { return String(s); }
    JsonWriter& Value(int v) { return Int(v); }
    JsonWriter& Value(uint32_t v) { return Int(v); }
    JsonWriter& Value(float v) { return Float(v); }
    JsonWriter& Value(double v) { return Float(v); }

    const QByteArray& Text() const { return m_out; }

    // Shortest decimal form of a float that reads back as the same float,
    // padded to at least four decimals.
    static QByteArray FormatFloat(float v);
    static QByteArray FormatDouble(double v);

private:
    void BeforeValue();
    void Quote(const QString& s);
    void Indent();

    QByteArray m_out;
    // Per open container: whether it already holds an element.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
};
