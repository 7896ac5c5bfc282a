/*
 * Turns a filter text such as "price > 10 and not name = 'A*'" into a tree of FilterNode and tests
 * one record at a time against that tree. parseFilterExpression checks the length, then Parser
 * pulls tokens one by one from Lexer and builds the nodes by recursive descent. Syntax errors
 * leave through Lexer::fail as a DbError, while field names are only looked up by evaluateFilter,
 * through the FilterContext. The tree holds its own texts, so it can be evaluated repeatedly after
 * the filter text is gone. Numbers are compared as decimal texts by compareNumberTexts, never
 * through floating point.
 */
#include "data/FilterExpression.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace rr::data {

namespace {

struct Token {
    enum class Kind { End, Name, Text, Number, Op, Open, Close } kind = Kind::End;
    std::string text;
    // Counted from 1, and pointing at the token's first character, for error messages.
    size_t pos = 0;
};

class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}

    // Gives the next token. At the end of the text it returns End, and does so again on further
    // calls, so the parser needs no end check before advancing.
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
                    // A doubled quote stands for one quote inside the text: 'O''Neil' gives
                    // O'Neil. A single quote ends it.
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
            // A name in brackets or double quotes may hold spaces or other signs; it runs to the
            // first closing sign, with no way to escape that sign.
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
            // Points are not counted here, so "1.2.3" is one Number token; numberParts later finds
            // it is no number, and the comparison falls back to text.
            while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
                t.text += s_[i_++];
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Kind::Name;
            // The point belongs to the name, so "t.price" arrives as one field name.
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.'))
                t.text += s_[i_++];
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            t.kind = Token::Kind::Op;
            t.text += s_[i_++];
            // Takes a second character for "<=", ">=", "<>" and "!=". "!=" becomes "<>" so that
            // evaluation knows one spelling only; "==" or a lone "!" is refused below.
            if (i_ < s_.size() && (s_[i_] == '=' || (t.text == "<" && s_[i_] == '>'))) t.text += s_[i_++];
            if (t.text == "!=") t.text = "<>";
            if (t.text != "=" && t.text != "<>" && t.text != "<" && t.text != ">" && t.text != "<=" && t.text != ">=")
                fail("unknown operator '" + t.text + "'", t.pos);
        } else {
            fail("unexpected character " + shown(c), t.pos);
        }
        return t;
    }

    [[noreturn]] void fail(const std::string& what, size_t pos) const
    {
        // A long text is quoted by its beginning only.
        constexpr size_t kQuoted = 80;
        const std::string quoted = s_.size() <= kQuoted ? s_ : s_.substr(0, kQuoted) + "...";
        throw DbError("Filter expression: " + what + " at position " + std::to_string(pos) + " in \"" + quoted + "\"");
    }

private:
    static std::string shown(char c)
    {
        // Bytes outside printable ASCII, such as one byte of a UTF-8 letter, are shown as hex,
        // because a single such byte would make the message invalid text.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", unsigned(u));
        return buf;
    }

    // A reference, not a copy: the text must outlive the lexer and the parser that holds it.
    const std::string& s_;
    size_t i_ = 0;
};

// Keywords are ordinary Name tokens compared by word. A Text token never matches, so name = 'null'
// compares with the text and not with NULL.
bool isWord(const Token& t, const char* w) { return t.kind == Token::Kind::Name && iequals(t.text, w); }

// Recursive descent with one token of lookahead: cur_ is the token not yet used, and each parse
// method leaves it on the first token after what it took.
class Parser {
public:
    explicit Parser(const std::string& s) : lex_(s) { advance(); }

    std::shared_ptr<FilterNode> parse()
    {
        // Anything left after a complete expression is an error, so "a = 1 b = 2" is refused
        // instead of being cut after the first comparison.
        auto n = parseOr();
        if (cur_.kind != Token::Kind::End) lex_.fail("unexpected text", cur_.pos);
        return n;
    }

private:
    void advance() { cur_ = lex_.next(); }

    // Each "(" and each "not" goes one level deeper; the evaluation recurses as deep.
    void enter(size_t pos)
    {
        if (++depth_ > kMaxFilterDepth)
            lex_.fail("nesting deeper than " + std::to_string(kMaxFilterDepth) + " levels", pos);
    }

    // "a or b or c" is one node with three children, so a long list goes no deeper.
    std::shared_ptr<FilterNode> parseList(FilterNode::Kind kind, const char* word,
                                          std::shared_ptr<FilterNode> (Parser::*operand)())
    {
        auto first = (this->*operand)();
        // A lone operand is returned as it is, so And and Or nodes have at least two children.
        if (!isWord(cur_, word)) return first;
        auto n = std::make_shared<FilterNode>();
        n->kind = kind;
        n->children.push_back(std::move(first));
        while (isWord(cur_, word)) {
            advance();
            n->children.push_back((this->*operand)());
        }
        return n;
    }

    // The call order sets the precedence: "or" binds loosest, then "and", then "not". "a = 1 or b
    // = 2 and c = 3" groups as a = 1 or (b = 2 and c = 3), and "not a = 1 and b = 2" negates only
    // the first comparison.
    std::shared_ptr<FilterNode> parseOr() { return parseList(FilterNode::Kind::Or, "or", &Parser::parseAnd); }
    std::shared_ptr<FilterNode> parseAnd() { return parseList(FilterNode::Kind::And, "and", &Parser::parseNot); }

    std::shared_ptr<FilterNode> parseNot()
    {
        if (isWord(cur_, "not")) {
            enter(cur_.pos);
            advance();
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Kind::Not;
            // Calls itself and not parsePrimary, so "not not a = 1" is accepted, each "not"
            // counting one level.
            n->children = {parseNot()};
            --depth_;
            return n;
        }
        return parsePrimary();
    }

    std::shared_ptr<FilterNode> parsePrimary()
    {
        if (cur_.kind == Token::Kind::Open) {
            enter(cur_.pos);
            advance();
            auto n = parseOr();
            if (cur_.kind != Token::Kind::Close) lex_.fail("missing )", cur_.pos);
            advance();
            // Gives the level back, so the limit is on nesting and not on the number of groups:
            // "(a = 1) or (b = 2)" never goes deeper than 1. After an error the count no longer
            // matters, as the exception ends the parse.
            --depth_;
            return n;
        }
        // Tested before the field name, since "true" and "false" are Name tokens too; here they
        // stand as a whole condition.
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
            // Remembered because only quoted literals take "*" as a wildcard, and only unquoted
            // ones compare as numbers with a text column.
            n->quoted = true;
        } else if (cur_.kind == Token::Kind::Number) {
            n->literal = cur_.text;
        } else if (isWord(cur_, "null")) {
            // No literal at all means a comparison with NULL, which evaluateFilter handles apart
            // from an empty text.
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
    int depth_ = 0;
};

// Matches the whole text without recursion by remembering only the last "*". For "abcbc" and
// "a*bc" the star first takes nothing, "bc" matches too early, and the star then grows until the
// final "bc" fits.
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
            // On a mismatch the last star takes one more character and matching resumes just after
            // it. Earlier stars need no second try, as the last one can absorb whatever they
            // could.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Anything not listed counts as false, so two texts such as "f" and "0" are equal as logicals.
bool truthy(const std::string& s)
{
    return s == "t" || s == "1" || iequals(s, "true") || iequals(s, "y");
}

// d/m/yyyy, the program's date form, as ISO text (what follows the year is left out); other
// texts unchanged.
std::string isoDate(const std::string& s)
{
    size_t i = 0;
    auto part = [&](size_t maxDigits, int& out) {
        const size_t start = i;
        while (i < s.size() && i - start < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == start) return false;
        std::from_chars(s.data() + start, s.data() + i, out);
        return true;
    };
    int d = 0, m = 0, y = 0;
    if (!part(2, d) || i >= s.size() || s[i++] != '/' || !part(2, m) || i >= s.size() || s[i++] != '/' ||
        !part(4, y))
        return s;
    // A fifth digit means this is no four-digit year, so the text stays as it is. "5/3/2024 10:00"
    // does pass and gives "2024-03-05". Day and month are not checked against the calendar.
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) return s;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// Applies the operator to a three-way result, of which only the sign matters.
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

// ---------------------------------------------------------------- exact number comparison

namespace {

// A number text taken apart: sign, and for a finite value other than zero its significant
// digits d1d2d3... (no zero at either end) and the exponent e of 0.d1d2d3... x 10^e.
struct NumberParts {
    enum class Kind { NegativeInfinity, Finite, PositiveInfinity, NaN } kind = Kind::Finite;
    int sign = 0;   // -1, 0 (zero) or 1
    std::string digits;
    long long exponent = 0;
};

bool wordIs(std::string_view s, std::string_view w)
{
    return s.size() == w.size() && iequals(s, w);
}

// Gives nothing when the text is no number. Blanks around it, a sign, "5.", ".5" and an exponent
// are accepted; "." and "1e" are not.
std::optional<NumberParts> numberParts(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    NumberParts p;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (wordIs(s, "nan")) {
        p.kind = NumberParts::Kind::NaN;
        return p;
    }
    if (wordIs(s, "infinity") || wordIs(s, "inf")) {
        p.kind = negative ? NumberParts::Kind::NegativeInfinity : NumberParts::Kind::PositiveInfinity;
        return p;
    }
    size_t i = 0;
    const size_t intStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    const size_t intEnd = i;
    size_t fracStart = i, fracEnd = i;
    if (i < s.size() && s[i] == '.') {
        fracStart = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        fracEnd = i;
    }
    if (intEnd == intStart && fracEnd == fracStart) return std::nullopt;   // no digit at all
    long long exp = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) expNegative = s[i++] == '-';
        const size_t expStart = i;
        // Far beyond any exponent a number can have; larger ones are held at it.
        constexpr long long kExpLimit = 1'000'000'000'000LL;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // Stopping the growth here keeps exp under 10^13, so neither this step nor the sum for
            // p.exponent can overflow however many digits are given.
            if (exp < kExpLimit) exp = exp * 10 + (s[i] - '0');
            ++i;
        }
        if (i == expStart) return std::nullopt;
        if (expNegative) exp = -exp;
    }
    if (i != s.size()) return std::nullopt;

    // The significant digits, through the point.
    std::string all;
    all.reserve(intEnd - intStart + fracEnd - fracStart);
    all.append(s.substr(intStart, intEnd - intStart));
    all.append(s.substr(fracStart, fracEnd - fracStart));
    const size_t first = all.find_first_not_of('0');
    // Returns the default parts with sign 0, so "-0.00" equals "0".
    if (first == std::string::npos) return p;   // zero, whatever its sign
    const size_t last = all.find_last_not_of('0');
    p.sign = negative ? -1 : 1;
    p.digits = all.substr(first, last - first + 1);
    // Leading zeros lower the exponent. "0.125e3" has one integer digit and one leading zero: 1 -
    // 1 + 3 = 3, with digits "125", the same parts as "125". "0.05" gives 1 - 2 = -1 with digits
    // "5".
    p.exponent = (long long)(intEnd - intStart) - (long long)first + exp;
    return p;
}

// Places the kinds and signs on one scale: minus infinity, negative, zero, positive, plus
// infinity, NaN.
int rank(const NumberParts& p)
{
    switch (p.kind) {
    case NumberParts::Kind::NegativeInfinity: return -2;
    case NumberParts::Kind::PositiveInfinity: return 2;
    case NumberParts::Kind::NaN: return 3;
    default: return p.sign;
    }
}

} // namespace

// Returns -1, 0 or 1, or nothing when either text is no number. Digits of any length are compared
// without rounding, and spelling does not matter: "1.50" equals "1.5". NaN equals NaN and is above
// everything else, so sorting with it stays consistent.
std::optional<int> compareNumberTexts(std::string_view a, std::string_view b)
{
    auto x = numberParts(a);
    if (!x) return std::nullopt;
    auto y = numberParts(b);
    if (!y) return std::nullopt;
    const int rx = rank(*x), ry = rank(*y);
    if (rx != ry) return rx < ry ? -1 : 1;
    if (x->kind != NumberParts::Kind::Finite || x->sign == 0) return 0;
    // Same sign: the magnitudes decide, the larger exponent first, then the digits.
    int magnitude = 0;
    // The digits have no leading zero, so a larger exponent means a larger magnitude. With equal
    // exponents plain text order is right, as both are fractions after "0.": "12" comes before
    // "125".
    if (x->exponent != y->exponent)
        magnitude = x->exponent < y->exponent ? -1 : 1;
    else if (int c = x->digits.compare(y->digits); c != 0)
        magnitude = c < 0 ? -1 : 1;
    // For negative numbers the order turns round: -2 against -10 has exponents 1 and 2, magnitude
    // -1, result 1, so -2 is the larger.
    return x->sign * magnitude;
}

// ---------------------------------------------------------------- parsing and evaluation

std::shared_ptr<FilterNode> parseFilterExpression(const std::string& text)
{
    // Checked before any parsing. An empty text is not taken as "no filter": the parser fails with
    // "a field name was expected".
    if (text.size() > kMaxFilterLength)
        throw DbError("Filter expression: the text is longer than " + std::to_string(kMaxFilterLength) + " characters");
    return Parser(text).parse();
}

// Logic here has two values, not SQL's three. For a null field "a <> 1" is false, but "not (a =
// 1)" is true, because Not simply inverts its child.
bool evaluateFilter(const FilterNode& n, const FilterContext& ctx)
{
    switch (n.kind) {
    case FilterNode::Kind::Constant: return n.constant;
    case FilterNode::Kind::And:
        // Stops at the first child that decides, so an unknown field in a later child is reported
        // only for a record that gets that far.
        for (const auto& c : n.children)
            if (!evaluateFilter(*c, ctx)) return false;
        return true;
    case FilterNode::Kind::Or:
        for (const auto& c : n.children)
            if (evaluateFilter(*c, ctx)) return true;
        return false;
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
        // Quoted literals count too, so price = '10' matches "10.00". When either side is no
        // number the code goes on below, where '1*' can still match "12" as a text.
        if (auto cmp = compareNumberTexts(*v, lit)) return order(n.op, *cmp);
    }
    std::string value = *v, pattern = lit;
    // Date values are compared as ISO text, whose order is the order in time, so a literal in the
    // d/m/yyyy form has to be turned round first.
    if (t == FieldType::Date || t == FieldType::DateTime) pattern = isoDate(pattern);
    if (ctx.caseInsensitive) {
        value = lowerForCompare(value);
        pattern = lowerForCompare(pattern);
    }
    // Only "=" and "<>" know the wildcard; with "<" and the others "*" is an ordinary character.
    if (n.quoted && (n.op == "=" || n.op == "<>") && pattern.find('*') != std::string::npos) {
        bool m = wildcardMatch(value, pattern);
        return n.op == "=" ? m : !m;
    }
    if (t == FieldType::Text || t == FieldType::Unknown) {
        // A number compared with a text column holding numbers compares as numbers.
        if (!n.quoted)
            if (auto cmp = compareNumberTexts(value, pattern)) return order(n.op, *cmp);
    }
    int cmp = value.compare(pattern);
    return order(n.op, cmp);
}

} // namespace rr::data
