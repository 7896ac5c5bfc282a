#include "controls/Formula.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

namespace rr::controls {

std::string TCalcItem::toText() const
{
    switch (kind) {
    case Number: return num.toString();
    case Text: return str;
    default: return {};
    }
}

std::string shownFormula(const std::string& text)
{
    if (text.size() <= TFormula::kMaxLength) return text;
    // the first 100 bytes, not cutting a UTF-8 sequence
    std::size_t end = 100;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

FormulaError::FormulaError(const std::string& formula, const std::string& reason)
    : std::runtime_error("Eroare in formula << " + shownFormula(formula) + " >> : " + reason), formula_(formula),
      reason_(reason)
{
}

namespace {

// A fault of the text or of the computation, turned into a FormulaError by the caller.
struct Fault {
    std::string reason;
};

enum class Tok { End, Number, String, Var, Ref, Ident, Op, LParen, RParen, Comma, Semicolon, Assign };

struct Token {
    Tok kind = Tok::End;
    std::string text;          // operator, name, literal text
    FieldReference ref;
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A character the language has no use for, as a message shows it.
std::string shownChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    static const char* hex = "0123456789ABCDEF";
    return std::string("0x") + hex[u >> 4] + hex[u & 0xF];
}

std::vector<Token> lex(const std::string& s)
{
    if (s.size() > TFormula::kMaxLength)
        throw Fault{"formula prea lunga: cel mult " + std::to_string(TFormula::kMaxLength) + " de caractere"};
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
            std::size_t j = i;
            while (j < s.size() && (isDigit(s[j]) || s[j] == '.')) ++j;
            out.push_back({Tok::Number, s.substr(i, j - i), {}});
            i = j;
        } else if (c == '\'') {
            std::string text;
            std::size_t j = i + 1;
            for (;;) {
                if (j >= s.size()) throw Fault{"text neinchis"};
                if (s[j] == '\'') {
                    if (j + 1 < s.size() && s[j + 1] == '\'') {
                        text += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j++];
            }
            out.push_back({Tok::String, text, {}});
            i = j + 1;
        } else if (c == '$') {
            std::size_t j = i + 1;
            while (j < s.size() && (isLetter(s[j]) || s[j] == '_' || (j > i + 1 && isDigit(s[j])))) ++j;
            if (j == i + 1) throw Fault{"variabila fara nume"};
            out.push_back({Tok::Var, s.substr(i + 1, j - i - 1), {}});
            i = j;
        } else if (c == '`' || c == '~') {
            const std::size_t close = s.find(c, i + 1);
            if (close == std::string::npos) throw Fault{"referinta neinchisa"};
            const std::string inner = s.substr(i + 1, close - i - 1);
            const std::size_t dot = inner.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == inner.size())
                throw Fault{"referinta fara camp: " + inner};
            Token t{Tok::Ref, inner, {inner.substr(0, dot), inner.substr(dot + 1), c == '~'}};
            out.push_back(std::move(t));
            i = close + 1;
        } else if (isLetter(c) || c == '_') {
            std::size_t j = i;
            while (j < s.size() && (isLetter(s[j]) || isDigit(s[j]) || s[j] == '_')) ++j;
            out.push_back({Tok::Ident, lower(s.substr(i, j - i)), {}});
            i = j;
        } else if (c == ':' && i + 1 < s.size() && s[i + 1] == '=') {
            out.push_back({Tok::Assign, ":=", {}});
            i += 2;
        } else if (c == '<' || c == '>') {
            std::string op(1, c);
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
            out.push_back({Tok::Op, op, {}});
            i += op.size();
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '&' || c == '=') {
            out.push_back({Tok::Op, std::string(1, c), {}});
            ++i;
        } else if (c == '(') {
            out.push_back({Tok::LParen, "(", {}});
            ++i;
        } else if (c == ')') {
            out.push_back({Tok::RParen, ")", {}});
            ++i;
        } else if (c == ',') {
            out.push_back({Tok::Comma, ",", {}});
            ++i;
        } else if (c == ';') {
            out.push_back({Tok::Semicolon, ";", {}});
            ++i;
        } else {
            throw Fault{"caracter neasteptat " + shownChar(c)};
        }
    }
    out.push_back({Tok::End, {}, {}});
    return out;
}

struct Node;
using NodePtr = std::unique_ptr<Node>;

// A Chain is a run of operands of one precedence level, left to right, with the operators
// between them (ops[i] stands between kids[i] and kids[i + 1]), so that a long sum does not
// make a deep tree.
struct Node {
    enum Kind { Literal, Var, Ref, Assign, Unary, Chain, Call, Sequence } kind;
    TCalcItem value;               // Literal
    std::string name;              // Var, Assign, Call, operator of Unary
    FieldReference ref;            // Ref
    std::vector<NodePtr> kids;
    std::vector<std::string> ops;  // Chain
};

NodePtr make(Node::Kind k, std::string name = {})
{
    auto n = std::make_unique<Node>();
    n->kind = k;
    n->name = std::move(name);
    return n;
}

const std::map<std::string, std::pair<int, int>>& functions()
{
    // name -> least and most arguments (-1: any number)
    static const std::map<std::string, std::pair<int, int>> f = {
        {"if", {3, 3}},     {"sum", {0, -1}},   {"count", {0, -1}}, {"min", {1, -1}},
        {"max", {1, -1}},   {"avg", {1, -1}},   {"round", {1, 2}},  {"abs", {1, 1}},
        {"fmt", {2, 2}},    {"str", {1, 1}},    {"upper", {1, 1}},  {"lower", {1, 1}},
        {"trim", {1, 1}},   {"len", {1, 1}},    {"left", {2, 2}},   {"right", {2, 2}},
        {"substr", {2, 3}}, {"concat", {0, -1}},
    };
    return f;
}

using UserFunctions = std::map<std::string, TFormula::Function>;

// The least and most arguments of a function of the language or of its user (nullopt: none).
std::optional<std::pair<int, int>> argumentLimits(const std::string& name, const UserFunctions* user)
{
    if (const auto f = functions().find(name); f != functions().end()) return f->second;
    if (user)
        if (const auto u = user->find(name); u != user->end()) return std::pair{u->second.minArgs, u->second.maxArgs};
    return std::nullopt;
}

class Parser {
public:
    Parser(const std::vector<Token>& t, const UserFunctions* user) : t_(t), user_(user) {}

    // One level of nesting, for as long as the parser is inside it.
    class Level {
    public:
        explicit Level(Parser& p) : p_(p)
        {
            if (++p_.depth_ > TFormula::kMaxDepth)
                throw Fault{"formula prea adanca: cel mult " + std::to_string(TFormula::kMaxDepth) + " de niveluri"};
        }
        ~Level() { --p_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parser& p_;
    };

    NodePtr program()
    {
        auto seq = make(Node::Sequence);
        seq->kids.push_back(statement());
        while (peek().kind == Tok::Semicolon) {
            ++pos_;
            if (peek().kind == Tok::End) break;
            seq->kids.push_back(statement());
        }
        if (peek().kind != Tok::End) throw Fault{"text in plus: " + peek().text};
        return seq;
    }

private:
    const Token& peek() const { return t_[pos_]; }
    bool isOp(const char* op) const { return peek().kind == Tok::Op && peek().text == op; }
    bool isWord(const char* w) const { return peek().kind == Tok::Ident && peek().text == w; }

    // A statement inside the formula (within brackets, a function's argument, the right of
    // ":=") is one level deeper; the formula's own statements are at level 0.
    NodePtr statement()
    {
        const Level level(*this);
        if (peek().kind == Tok::Var && t_[pos_ + 1].kind == Tok::Assign) {
            auto n = make(Node::Assign, peek().text);
            pos_ += 2;
            n->kids.push_back(statement());
            return n;
        }
        return orExpr();
    }

    // A chain is built only by the loop of its own level, so an operand that is itself a
    // chain (of a tighter level, or in brackets) is never extended: it is wrapped.
    template <class Next, class Accept>
    NodePtr chain(Next next, Accept accept)
    {
        NodePtr left = next();
        bool own = false;
        while (const char* op = accept()) {
            ++pos_;
            if (!own) {
                auto n = make(Node::Chain);
                n->kids.push_back(std::move(left));
                left = std::move(n);
                own = true;
            }
            left->ops.emplace_back(op);
            left->kids.push_back(next());
        }
        return left;
    }

    const char* word(const char* w) const { return isWord(w) ? w : nullptr; }
    const char* op(std::initializer_list<const char*> ops) const
    {
        for (const char* o : ops)
            if (isOp(o)) return o;
        return nullptr;
    }

    NodePtr orExpr()
    {
        return chain([this] { return andExpr(); }, [this] { return word("or"); });
    }

    NodePtr andExpr()
    {
        return chain([this] { return notExpr(); }, [this] { return word("and"); });
    }

    NodePtr notExpr()
    {
        if (isWord("not")) {
            const Level level(*this);
            ++pos_;
            auto n = make(Node::Unary, "not");
            n->kids.push_back(notExpr());
            return n;
        }
        return comparison();
    }

    NodePtr comparison()
    {
        auto left = concat();
        if (const char* o = op({"=", "<>", "<", ">", "<=", ">="})) {
            ++pos_;
            auto n = make(Node::Chain);
            n->kids.push_back(std::move(left));
            n->ops.emplace_back(o);
            n->kids.push_back(concat());
            return n;
        }
        return left;
    }

    NodePtr concat()
    {
        return chain([this] { return additive(); }, [this] { return op({"&"}); });
    }

    NodePtr additive()
    {
        return chain([this] { return multiplicative(); }, [this] { return op({"+", "-"}); });
    }

    NodePtr multiplicative()
    {
        return chain([this] { return unary(); }, [this] { return op({"*", "/"}); });
    }

    NodePtr unary()
    {
        if (isOp("-") || isOp("+")) {
            const Level level(*this);
            auto n = make(Node::Unary, t_[pos_++].text);
            n->kids.push_back(unary());
            return n;
        }
        return primary();
    }

    NodePtr primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: {
            const auto d = rr::Decimal::parse(t.text);
            if (!d) throw Fault{"numar gresit: " + t.text};
            auto n = make(Node::Literal);
            n->value = TCalcItem::number(*d);
            ++pos_;
            return n;
        }
        case Tok::String: {
            auto n = make(Node::Literal);
            n->value = TCalcItem::text(t.text);
            ++pos_;
            return n;
        }
        case Tok::Var: {
            auto n = make(Node::Var, t.text);
            ++pos_;
            return n;
        }
        case Tok::Ref: {
            auto n = make(Node::Ref);
            n->ref = t.ref;
            ++pos_;
            return n;
        }
        case Tok::Ident: {
            const auto limits = argumentLimits(t.text, user_);
            if (!limits || t_[pos_ + 1].kind != Tok::LParen) throw Fault{"functie necunoscuta: " + t.text};
            auto n = make(Node::Call, t.text);
            pos_ += 2;
            if (peek().kind != Tok::RParen) {
                n->kids.push_back(statement());
                while (peek().kind == Tok::Comma) {
                    ++pos_;
                    n->kids.push_back(statement());
                }
            }
            expect(Tok::RParen);
            // An all-records reference may stand for any number of arguments, so the count is
            // known here only without one; the computation checks it again once they are
            // spread. `if` never spreads: it takes its three arguments as written.
            bool spread = false;
            if (n->name != "if")
                for (const auto& k : n->kids) spread = spread || (k->kind == Node::Ref && k->ref.allRecords);
            const int count = int(n->kids.size());
            if (!spread && (count < limits->first || (limits->second >= 0 && count > limits->second)))
                throw Fault{"numar gresit de argumente pentru " + t.text};
            return n;
        }
        case Tok::LParen: {
            ++pos_;
            auto n = statement();
            expect(Tok::RParen);
            return n;
        }
        default: throw Fault{t.kind == Tok::End ? "formula incompleta" : "neasteptat: " + t.text};
        }
    }

    void expect(Tok k)
    {
        if (peek().kind != k) throw Fault{"lipseste ')'"};
        ++pos_;
    }

    const std::vector<Token>& t_;
    const UserFunctions* user_;
    std::size_t pos_ = 0;
    int depth_ = -1;
};

NodePtr parse(const std::string& text, const UserFunctions* user)
{
    const auto tokens = lex(text);
    return Parser(tokens, user).program();
}

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::optional<rr::Decimal> asNumber(const TCalcItem& v)
{
    if (v.kind == TCalcItem::Number) return v.num;
    if (v.kind == TCalcItem::Empty) return rr::Decimal();
    const std::string t = trimmed(v.str);
    if (t.empty()) return rr::Decimal();
    return rr::Decimal::parse(t);
}

rr::Decimal number(const TCalcItem& v)
{
    const auto d = asNumber(v);
    if (!d) throw Fault{"'" + v.str + "' nu este un numar"};
    return *d;
}

long long whole(const TCalcItem& v)
{
    const rr::Decimal d = number(v);
    if (d.raw() % rr::Decimal::kOne != 0) throw Fault{"se astepta un numar intreg: " + d.toString()};
    return d.raw() / rr::Decimal::kOne;
}

bool truth(const TCalcItem& v)
{
    switch (v.kind) {
    case TCalcItem::Number: return v.num != rr::Decimal();
    case TCalcItem::Text: return !v.str.empty() && v.str != "0";
    default: return false;
    }
}

TCalcItem flag(bool b) { return TCalcItem::number(rr::Decimal::fromInt(b ? 1 : 0)); }

int compare(const TCalcItem& a, const TCalcItem& b)
{
    // Numbers compare as numbers when both sides are numbers (a text that reads as one
    // counts); otherwise as texts.
    const bool numeric = (a.kind != TCalcItem::Text || b.kind != TCalcItem::Text) && asNumber(a) && asNumber(b);
    if (numeric) {
        const auto x = *asNumber(a), y = *asNumber(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const int c = a.toText().compare(b.toText());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString q(const TCalcItem& v) { return QString::fromStdString(v.toText()); }
TCalcItem fromQ(const QString& s) { return TCalcItem::text(s.toStdString()); }

class Evaluator {
public:
    Evaluator(std::map<std::string, TCalcItem>& vars, const TFormula::ReferenceResolver& resolver,
              const UserFunctions& user)
        : vars_(vars), resolver_(resolver), user_(user)
    {
    }

    TCalcItem eval(const Node& n)
    {
        switch (n.kind) {
        case Node::Literal: return n.value;
        case Node::Var: {
            const auto it = vars_.find(n.name);
            return it == vars_.end() ? TCalcItem{} : it->second;
        }
        case Node::Ref: {
            const auto values = resolve(n.ref);
            if (!n.ref.allRecords) return values.empty() ? TCalcItem{} : values.front();
            std::string joined;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i) joined += ',';
                joined += values[i].toText();
                limitText(joined);
            }
            return TCalcItem::text(joined);
        }
        case Node::Assign: return vars_[n.name] = eval(*n.kids[0]);
        case Node::Sequence: {
            TCalcItem last;
            for (const auto& k : n.kids) last = eval(*k);
            return last;
        }
        case Node::Unary: {
            const TCalcItem v = eval(*n.kids[0]);
            if (n.name == "not") return flag(!truth(v));
            if (n.name == "-") return TCalcItem::number(-number(v));
            return TCalcItem::number(number(v));
        }
        case Node::Chain: return chain(n);
        case Node::Call: return call(n);
        }
        return {};
    }

private:
    std::vector<TCalcItem> resolve(const FieldReference& ref)
    {
        if (!resolver_) throw Fault{"referinta fara date: " + ref.dataset + "." + ref.field};
        return resolver_(ref);
    }

    static void limitText(const std::string& s)
    {
        if (s.size() > TFormula::kMaxTextValue)
            throw Fault{"text prea lung: cel mult " + std::to_string(TFormula::kMaxTextValue) + " de caractere"};
    }

    // The operands of a chain from left to right; "and" and "or" stop at the first operand
    // that decides.
    TCalcItem chain(const Node& n)
    {
        const std::string& first = n.ops.front();
        if (first == "and" || first == "or") {
            const bool decides = first == "or";
            for (const auto& k : n.kids)
                if (truth(eval(*k)) == decides) return flag(decides);
            return flag(!decides);
        }
        if (first == "&") {
            std::string all;
            for (const auto& k : n.kids) {
                all += eval(*k).toText();
                limitText(all);
            }
            return TCalcItem::text(std::move(all));
        }
        TCalcItem acc = eval(*n.kids[0]);
        for (std::size_t i = 0; i < n.ops.size(); ++i) acc = binary(n.ops[i], acc, eval(*n.kids[i + 1]));
        return acc;
    }

    static TCalcItem binary(const std::string& op, const TCalcItem& a, const TCalcItem& b)
    {
        if (op == "+") return TCalcItem::number(number(a) + number(b));
        if (op == "-") return TCalcItem::number(number(a) - number(b));
        if (op == "*") return TCalcItem::number(number(a) * number(b));
        if (op == "/") {
            const rr::Decimal d = number(b);
            if (d == rr::Decimal()) throw Fault{"impartire la zero"};
            return TCalcItem::number(number(a) / d);
        }
        const int c = compare(a, b);
        if (op == "=") return flag(c == 0);
        if (op == "<>") return flag(c != 0);
        if (op == "<") return flag(c < 0);
        if (op == ">") return flag(c > 0);
        if (op == "<=") return flag(c <= 0);
        return flag(c >= 0);
    }

    std::vector<TCalcItem> arguments(const Node& n)
    {
        std::vector<TCalcItem> args;
        for (const auto& k : n.kids) {
            if (k->kind == Node::Ref && k->ref.allRecords) {
                for (auto& v : resolve(k->ref)) args.push_back(std::move(v));
            } else {
                args.push_back(eval(*k));
            }
        }
        const auto limits = *argumentLimits(n.name, &user_);
        const int count = int(args.size());
        if (count < limits.first || (limits.second >= 0 && count > limits.second))
            throw Fault{"numar gresit de argumente pentru " + n.name};
        return args;
    }

    TCalcItem call(const Node& n)
    {
        const std::string& f = n.name;
        if (f == "if") return truth(eval(*n.kids[0])) ? eval(*n.kids[1]) : eval(*n.kids[2]);
        const auto a = arguments(n);
        if (!functions().count(f)) return user_.at(f).call(a);
        if (f == "sum" || f == "avg") {
            rr::Decimal total;
            for (const auto& v : a) total += number(v);
            if (f == "sum") return TCalcItem::number(total);
            return TCalcItem::number(total / rr::Decimal::fromInt(static_cast<std::int64_t>(a.size())));
        }
        if (f == "count") return TCalcItem::number(rr::Decimal::fromInt(static_cast<std::int64_t>(a.size())));
        if (f == "min" || f == "max") {
            TCalcItem best = a.front();
            for (const auto& v : a) {
                const int c = compare(v, best);
                if ((f == "min" && c < 0) || (f == "max" && c > 0)) best = v;
            }
            return best;
        }
        if (f == "round") {
            const long long decimals = a.size() > 1 ? whole(a[1]) : 0;
            if (decimals < -TFormula::kMaxRoundDecimals || decimals > TFormula::kMaxRoundDecimals)
                throw Fault{"numar gresit de zecimale"};
            return TCalcItem::number(number(a[0]).round(int(decimals)));
        }
        if (f == "abs") {
            const rr::Decimal d = number(a[0]);
            return TCalcItem::number(d < rr::Decimal() ? -d : d);
        }
        if (f == "fmt") {
            const long long decimals = whole(a[1]);
            if (decimals < 0 || decimals > TFormula::kMaxRoundDecimals) throw Fault{"numar gresit de zecimale"};
            return TCalcItem::text(number(a[0]).toString(int(decimals)));
        }
        if (f == "str") return TCalcItem::text(a[0].toText());
        if (f == "upper") return fromQ(q(a[0]).toUpper());
        if (f == "lower") return fromQ(q(a[0]).toLower());
        if (f == "trim") return fromQ(q(a[0]).trimmed());
        if (f == "len") return TCalcItem::number(rr::Decimal::fromInt(q(a[0]).size()));
        if (f == "left" || f == "right") {
            const long long count = whole(a[1]);
            if (count < 0) throw Fault{"lungime negativa"};
            return fromQ(f == "left" ? q(a[0]).left(qsizetype(count)) : q(a[0]).right(qsizetype(count)));
        }
        if (f == "substr") {
            const long long from = whole(a[1]);
            const long long count = a.size() > 2 ? whole(a[2]) : -1;
            if (from < 1 || (a.size() > 2 && count < 0)) throw Fault{"pozitie gresita in substr"};
            return fromQ(q(a[0]).mid(qsizetype(from - 1), qsizetype(count)));
        }
        // concat
        std::string all;
        for (const auto& v : a) {
            all += v.toText();
            limitText(all);
        }
        return TCalcItem::text(all);
    }

    std::map<std::string, TCalcItem>& vars_;
    const TFormula::ReferenceResolver& resolver_;
    const UserFunctions& user_;
};

} // namespace

bool TFormula::Test(const std::string& text, int, const std::vector<std::string>*) const
{
    if (trimmed(text).empty()) return false;
    try {
        parse(text, &functions_);
        return true;
    } catch (const Fault&) {
        return false;
    }
}

std::string TFormula::ComputeStr(const std::string& text, int varCount, const std::vector<std::string>& names,
                                 const std::vector<TCalcItem>& values)
{
    return Compute(text, varCount, names, values).toText();
}

TCalcItem TFormula::Compute(const std::string& text, int varCount, const std::vector<std::string>& names,
                            const std::vector<TCalcItem>& values)
{
    vars_.clear();
    for (int i = 0; i < varCount && i < int(names.size()); ++i)
        vars_[names[i]] = i < int(values.size()) ? values[i] : TCalcItem{};
    try {
        const NodePtr tree = parse(text, &functions_);
        Evaluator ev(vars_, resolver, functions_);
        return ev.eval(*tree);
    } catch (const Fault& f) {
        throw FormulaError(text, f.reason);
    } catch (const FormulaError&) {
        throw;
    } catch (const std::overflow_error&) {
        throw FormulaError(text, "valoare in afara domeniului");
    } catch (const std::exception& e) {
        // Out of the money range, a field the dataset lacks.
        throw FormulaError(text, e.what());
    }
}

void TFormula::addFunction(const std::string& name, Function f) { functions_[lower(name)] = std::move(f); }

TCalcItem TFormula::GetVar(const std::string& name) const
{
    const auto it = vars_.find(name);
    return it == vars_.end() ? TCalcItem{} : it->second;
}

} // namespace rr::controls
