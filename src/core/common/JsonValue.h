#pragma once
#include <string>
#include <utility>
#include <vector>

// A JSON document read whole: small files the program wrote itself (the
// grading file), so a plain tree is enough.
class CJsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    // False with `error` ("line 3: ...") when `text` is no JSON document.
    static bool Parse(const std::string& text, CJsonValue& value, std::string& error);

    Type GetType() const { return m_type; }
    bool IsNumber() const { return m_type == Type::Number; }
    bool IsString() const { return m_type == Type::String; }
    bool IsArray() const { return m_type == Type::Array; }
    bool IsObject() const { return m_type == Type::Object; }
    bool Bool() const { return m_bool; }
    double Number() const { return m_number; }
    const std::string& String() const { return m_string; }
    const std::vector<CJsonValue>& Items() const { return m_items; }
    // The member named `key` of an object, else null.
    const CJsonValue* Member(const std::string& key) const;

private:
    friend class CJsonParser;
    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<CJsonValue> m_items;  // array items, or object values
    std::vector<std::string> m_keys;  // object keys, beside m_items
};
