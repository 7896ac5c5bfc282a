#include "declarations/d112/DeclarationDocument.h"

#include <cstdio>
#include <sstream>

namespace rr::declarations::d112 {

std::string ValueText(std::int64_t value) { return std::to_string(value); }

std::string ValueText(const rr::Decimal& value) { return value.toString(); }

std::string ValueText(const DeclarationDate& value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", value.day % 100, value.month % 100, value.year % 10000);
    return buffer;
}

bool DeclarationDocument::load(const std::string& path)
{
    doc_.reset();
    const pugi::xml_parse_result r = doc_.load_file(path.c_str(), pugi::parse_default | pugi::parse_declaration);
    if (!r) {
        error_ = r.status == pugi::status_file_not_found ? std::string("fisierul lipseste")
                 : r.status == pugi::status_io_error     ? std::string("fisierul nu se poate citi")
                                                         : std::string("nu este XML valid (") + r.description() + ")";
        doc_.reset();
        return false;
    }
    if (!doc_.document_element()) {
        error_ = "nu are un element radacina";
        doc_.reset();
        return false;
    }
    error_.clear();
    return true;
}

bool DeclarationDocument::loadText(std::string_view text)
{
    doc_.reset();
    const pugi::xml_parse_result r =
        doc_.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!r || !doc_.document_element()) {
        error_ = r ? std::string("nu are un element radacina") : std::string("nu este XML valid (") + r.description() + ")";
        doc_.reset();
        return false;
    }
    error_.clear();
    return true;
}

std::string DeclarationDocument::qualified(std::string_view name) const
{
    const std::string_view rootName = root().name();
    const auto colon = rootName.find(':');
    std::string out = colon == std::string_view::npos ? std::string() : std::string(rootName.substr(0, colon + 1));
    out += name;
    return out;
}

std::string_view DeclarationDocument::localName(pugi::xml_node node)
{
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node DeclarationDocument::append(pugi::xml_node parent, std::string_view name) const
{
    return parent.append_child(qualified(name).c_str());
}

void DeclarationDocument::set(pugi::xml_node node, std::string_view name, const std::optional<std::string>& text)
{
    const std::string key(name);
    if (!text) {
        node.remove_attribute(key.c_str());
        return;
    }
    pugi::xml_attribute a = node.attribute(key.c_str());
    if (!a) a = node.append_attribute(key.c_str());
    a.set_value(text->c_str());
}

void DeclarationDocument::set(pugi::xml_node node, std::string_view name, const char* text)
{
    set(node, name, text ? std::optional<std::string>(text) : std::nullopt);
}

void DeclarationDocument::set(pugi::xml_node node, std::string_view name, std::optional<std::int64_t> value)
{
    set(node, name, value ? std::optional<std::string>(ValueText(*value)) : std::nullopt);
}

void DeclarationDocument::set(pugi::xml_node node, std::string_view name, std::optional<rr::Decimal> value)
{
    set(node, name, value ? std::optional<std::string>(ValueText(*value)) : std::nullopt);
}

void DeclarationDocument::set(pugi::xml_node node, std::string_view name, std::optional<DeclarationDate> value)
{
    set(node, name, value ? std::optional<std::string>(ValueText(*value)) : std::nullopt);
}

std::optional<std::string> DeclarationDocument::get(pugi::xml_node node, std::string_view name)
{
    const pugi::xml_attribute a = node.attribute(std::string(name).c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

bool DeclarationDocument::has(pugi::xml_node node, std::string_view name)
{
    return bool(node.attribute(std::string(name).c_str()));
}

pugi::xml_node DeclarationDocument::child(pugi::xml_node parent, std::string_view name) const
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name) return c;
    return {};
}

bool DeclarationDocument::removeChild(pugi::xml_node parent, std::string_view name) const
{
    const pugi::xml_node c = child(parent, name);
    return c && parent.remove_child(c);
}

pugi::xml_node DeclarationDocument::findInsured(std::string_view cnp) const
{
    for (pugi::xml_node c = root().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == "asigurat" && std::string_view(c.attribute("cnpAsig").value()) == cnp)
            return c;
    return {};
}

std::string DeclarationDocument::text() const
{
    std::ostringstream out;
    doc_.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace rr::declarations::d112
