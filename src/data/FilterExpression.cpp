#include "data/FilterExpression.h"

#include <cctype>
#include <charconv>

namespace rr::data {

namespace {

struct Token {
    enum class Kind { End, Name, Text, Number, Op, Open, Close } kind = Kind::End;
    std::string text;
    size_t pos = 0;
};

class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}

    Token next()
    {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        Token t;
        t.pos = i_ + 1;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        if (c == '(') {
            ++i_;
            t.kind = Token::Kind::Open;
        } else if (c == ')') {
            ++i_;
            t.kind = Token::Kind::Close;
        } else if (c == '\'') {
            t.kind = Token::Kind::Text;
            ++i_;
            for (;;) {
                if (i_ >= s_.size()) fail("unterminated text", t.pos);
                if (s_[i_] == '\'') {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
                        t.text += '\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                t.text += s_[i_++];
            }
        } else if (c == '[' || c == '"') {
            char close = c == '[' ? ']' : '"';
            t.kind = Token::Kind::Name;
            ++i_;
            while (i_ < s_.size() && s_[i_] != close) t.text += s_[i_++];
            if (i_ >= s_.size()) fail("unterminated name", t.pos);
            ++i_;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || ((c == '-' || c == '.') && i_ + 1 < s_.size() &&
                                                                  std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
            t.kind = Token::Kind::Number;
            t.text += s_[i_++];
            while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
                t.text += s_[i_++];
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Kind::Name;
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.'))
                t.text += s_[i_++];
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            t.kind = Token::Kind::Op;
            t.text += s_[i_++];
            if (i_ < s_.size() && (s_[i_] == '=' || (t.text == "<" && s_[i_] == '>'))) t.text += s_[i_++];
            if (t.text == "!") fail("unknown operator", t.pos);
            if (t.text == "!=") t.text = "<>";
        } else {
            fail(std::string("unexpected character '") + c + "'", t.pos);
        }
        return t;
    }

    [[noreturn]] void fail(const std::string& what, size_t pos) const
    {
        throw DbError("Filter expression: " + what + " at position " + std::to_string(pos) + " in \"" + s_ + "\"");
    }

private:
    const std::string& s_;
    size_t i_ = 0;
};

bool isWord(const Token& t, const char* w) { return t.kind == Token::Kind::Name && iequals(t.text, w); }

class Parser {
public:
    explicit Parser(const std::string& s) : lex_(s) { advance(); }

    std::shared_ptr<FilterNode> parse()
    {
        auto n = parseOr();
        if (cur_.kind != Token::Kind::End) lex_.fail("unexpected text", cur_.pos);
        return n;
    }

private:
    void advance() { cur_ = lex_.next(); }

    std::shared_ptr<FilterNode> parseOr()
    {
        auto left = parseAnd();
        while (isWord(cur_, "or")) {
            advance();
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Kind::Or;
            n->children = {left, parseAnd()};
            left = n;
        }
        return left;
    }

    std::shared_ptr<FilterNode> parseAnd()
    {
        auto left = parseNot();
        while (isWord(cur_, "and")) {
            advance();
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Kind::And;
            n->children = {left, parseNot()};
            left = n;
        }
        return left;
    }

    std::shared_ptr<FilterNode> parseNot()
    {
        if (isWord(cur_, "not")) {
            advance();
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Kind::Not;
            n->children = {parseNot()};
            return n;
        }
        return parsePrimary();
    }

    std::shared_ptr<FilterNode> parsePrimary()
    {
        if (cur_.kind == Token::Kind::Open) {
            advance();
            auto n = parseOr();
            if (cur_.kind != Token::Kind::Close) lex_.fail("missing )", cur_.pos);
            advance();
            return n;
        }
        if (isWord(cur_, "true") || isWord(cur_, "false")) {
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Kind::Constant;
            n->constant = isWord(cur_, "true");
            advance();
            return n;
        }
        if (cur_.kind != Token::Kind::Name) lex_.fail("a field name was expected", cur_.pos);
        auto n = std::make_shared<FilterNode>();
        n->field = cur_.text;
        advance();
        if (isWord(cur_, "is")) {
            advance();
            n->kind = FilterNode::Kind::IsNull;
            if (isWord(cur_, "not")) {
                n->negate = true;
                advance();
            }
            if (!isWord(cur_, "null")) lex_.fail("NULL was expected", cur_.pos);
            advance();
            return n;
        }
        if (cur_.kind != Token::Kind::Op) lex_.fail("a comparison was expected", cur_.pos);
        n->kind = FilterNode::Kind::Compare;
        n->op = cur_.text;
        advance();
        if (cur_.kind == Token::Kind::Text) {
            n->literal = cur_.text;
            n->quoted = true;
        } else if (cur_.kind == Token::Kind::Number) {
            n->literal = cur_.text;
        } else if (isWord(cur_, "null")) {
            n->literal.reset();
        } else if (isWord(cur_, "true") || isWord(cur_, "false")) {
            n->literal = lowerAscii(cur_.text);
        } else {
            lex_.fail("a value was expected", cur_.pos);
        }
        advance();
        return n;
    }

    Lexer lex_;
    Token cur_;
};

bool wildcardMatch(std::string_view text, std::string_view pattern)
{
    // "*" matches any run; everything else matches itself.
    size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool toNumber(const std::string& s, double& out)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool truthy(const std::string& s)
{
    return s == "t" || s == "1" || iequals(s, "true") || iequals(s, "y");
}

// d/m/yyyy, the program's date form, as ISO text; other texts unchanged.
std::string isoDate(const std::string& s)
{
    int d = 0, m = 0, y = 0;
    char a = 0, b = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c%d", &d, &a, &m, &b, &y) == 5 && a == '/' && b == '/') {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        return buf;
    }
    return s;
}

int order(const std::string& op, int cmp)
{
    if (op == "=") return cmp == 0;
    if (op == "<>") return cmp != 0;
    if (op == "<") return cmp < 0;
    if (op == ">") return cmp > 0;
    if (op == "<=") return cmp <= 0;
    if (op == ">=") return cmp >= 0;
    return false;
}

} // namespace

std::shared_ptr<FilterNode> parseFilterExpression(const std::string& text) { return Parser(text).parse(); }

bool evaluateFilter(const FilterNode& n, const FilterContext& ctx)
{
    switch (n.kind) {
    case FilterNode::Kind::Constant: return n.constant;
    case FilterNode::Kind::And: return evaluateFilter(*n.children[0], ctx) && evaluateFilter(*n.children[1], ctx);
    case FilterNode::Kind::Or: return evaluateFilter(*n.children[0], ctx) || evaluateFilter(*n.children[1], ctx);
    case FilterNode::Kind::Not: return !evaluateFilter(*n.children[0], ctx);
    default: break;
    }
    int col = ctx.fieldIndex(n.field);
    if (col < 0) throw DbError("Filter expression: field '" + n.field + "' not found");
    auto v = ctx.value(col);
    if (n.kind == FilterNode::Kind::IsNull) return n.negate ? v.has_value() : !v.has_value();
    if (!n.literal) {
        // "= NULL" and "<> NULL" as the forms write them.
        if (n.op == "=") return !v;
        if (n.op == "<>") return v.has_value();
        return false;
    }
    if (!v) return false;
    const FieldType t = ctx.type(col);
    const std::string& lit = *n.literal;
    if (t == FieldType::Boolean) {
        int cmp = int(truthy(*v)) - int(truthy(lit));
        return order(n.op, cmp);
    }
    if (t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float ||
        t == FieldType::Numeric) {
        double x = 0, y = 0;
        if (toNumber(*v, x) && toNumber(lit, y)) return order(n.op, x < y ? -1 : (x > y ? 1 : 0));
    }
    std::string value = *v, pattern = lit;
    if (t == FieldType::Date || t == FieldType::DateTime) pattern = isoDate(pattern);
    if (ctx.caseInsensitive) {
        value = lowerForCompare(value);
        pattern = lowerForCompare(pattern);
    }
    if (n.quoted && (n.op == "=" || n.op == "<>") && pattern.find('*') != std::string::npos) {
        bool m = wildcardMatch(value, pattern);
        return n.op == "=" ? m : !m;
    }
    if (t == FieldType::Text || t == FieldType::Unknown) {
        // A number compared with a text column holding numbers compares as numbers.
        double x = 0, y = 0;
        if (!n.quoted && toNumber(value, x) && toNumber(pattern, y)) return order(n.op, x < y ? -1 : (x > y ? 1 : 0));
    }
    int cmp = value.compare(pattern);
    return order(n.op, cmp);
}

} // namespace rr::data
