#pragma once
// The monthly declaration as one XML document in memory: loaded from the period's template,
// written into by the stages of the run, turned into text for the files. Every write of the
// run goes through here, so the values follow one set of rules:
// - attributes keep the order in which they were first written; a missing value writes
//   nothing (and takes away an attribute written before);
// - whole numbers are plain decimal text with their sign, exact decimals use "." and no
//   trailing zeros whatever the locale, dates are dd.mm.yyyy;
// - elements added by the run are in the namespace of the document element (the templates'
//   default one: an element of a prefixed root gets the root's prefix).

#include "ground/Decimal.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr::declarations::d112 {

// A calendar date as the declaration writes it.
struct DeclarationDate {
    int day = 0, month = 0, year = 0;
};

// The texts of the values.
std::string ValueText(std::int64_t value);
std::string ValueText(const rr::Decimal& value);
std::string ValueText(const DeclarationDate& value);

class DeclarationDocument {
public:
    DeclarationDocument() = default;
    DeclarationDocument(const DeclarationDocument&) = delete;
    DeclarationDocument& operator=(const DeclarationDocument&) = delete;

    // Loads a template or a saved declaration. False when the file is missing, unreadable or
    // not XML with a document element; error() says which.
    bool load(const std::string& path);
    bool loadText(std::string_view text);
    const std::string& error() const { return error_; }

    pugi::xml_node root() const { return doc_.document_element(); }
    pugi::xml_document& document() { return doc_; }
    const pugi::xml_document& document() const { return doc_; }

    // A new element at the end of parent's children, in the root's namespace.
    pugi::xml_node append(pugi::xml_node parent, std::string_view name) const;
    // The root's namespace prefix with its ":" ("" for the default namespace).
    std::string qualified(std::string_view name) const;
    // The local name of an element (without a prefix).
    static std::string_view localName(pugi::xml_node node);

    // Sets an attribute; a missing value removes it. An attribute written before keeps its
    // place.
    static void set(pugi::xml_node node, std::string_view name, const std::optional<std::string>& text);
    static void set(pugi::xml_node node, std::string_view name, const char* text);
    static void set(pugi::xml_node node, std::string_view name, std::optional<std::int64_t> value);
    static void set(pugi::xml_node node, std::string_view name, int value) { set(node, name, std::optional<std::int64_t>(value)); }
    static void set(pugi::xml_node node, std::string_view name, std::optional<rr::Decimal> value);
    static void set(pugi::xml_node node, std::string_view name, std::optional<DeclarationDate> value);
    // The attribute's text; nothing when it is absent.
    static std::optional<std::string> get(pugi::xml_node node, std::string_view name);
    static bool has(pugi::xml_node node, std::string_view name);

    // The first child of that local name, or an empty node.
    pugi::xml_node child(pugi::xml_node parent, std::string_view name) const;
    // Deletes the first child of that local name; false when there is none.
    bool removeChild(pugi::xml_node parent, std::string_view name) const;
    // The employer element among the root's children (empty before it is added).
    pugi::xml_node employer() const { return child(root(), "angajator"); }
    // The `asigurat` whose cnpAsig is cnp: a walk over the root's children in order, the first
    // match; an empty node when there is none.
    pugi::xml_node findInsured(std::string_view cnp) const;

    // The whole document as the files hold it: the XML declaration and the tree, UTF-8.
    std::string text() const;

private:
    pugi::xml_document doc_;
    std::string error_;
};

} // namespace rr::declarations::d112
