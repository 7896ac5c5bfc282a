#include "exchange/CarExchange.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace rr::exchange {

using rr::data::Result;

namespace {

std::string Trim(const std::string& t)
{
    const size_t a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

bool WholeNumber(const std::string& t)
{
    size_t i = t.size() > 0 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i >= t.size()) return false;
    return std::all_of(t.begin() + long(i), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string Who(const Result& r, int row)
{
    return r.text(row, 1) + " " + r.text(row, 2) + " (marca \"" + r.text(row, 0) + "\")";
}

} // namespace

std::vector<std::string> CarExportLines(rr::data::Tdm& dm, long long idretinere)
{
    Result r = dm.db.execParams("select b.marca, b.nume, b.prenume, coalesce(round(b.sumastat), 0)::text from " +
                                    dm.prefixSchema + "calcul_borderou_retinere($1::int, $2::int, $3::int, false, false) b",
                                {dm.lunaCurenta, dm.anulCurent, idretinere});
    std::vector<std::string> lines;
    lines.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        const std::string marca = Trim(r.text(i, 0));
        if (!WholeNumber(marca))
            throw CarError("Marca lui " + Who(r, i) + " nu este un numar intreg.\nFisierul nu a fost scris.");
        // Leading zeros go (0012 is written 12); the number itself must fit in 6 characters.
        std::string digits = marca;
        const bool negative = digits[0] == '-';
        if (digits[0] == '-' || digits[0] == '+') digits.erase(0, 1);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        const std::string number = (negative && digits != "0" ? "-" : "") + digits;
        if (number.size() > 6)
            throw CarError("Marca lui " + Who(r, i) + " are mai mult de 6 cifre.\nFisierul nu a fost scris.");
        const std::string amount = r.text(i, 3);
        if (amount.size() > 8)
            throw CarError("Suma lui " + Who(r, i) + " are mai mult de 8 caractere.\nFisierul nu a fost scris.");
        char line[32];
        std::snprintf(line, sizeof line, "%6s%8s", number.c_str(), amount.c_str());
        lines.emplace_back(line);
    }
    return lines;
}

CarImportResult CarImport(rr::data::Tdm& dm, long long idretinere, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CarError("Fisierul " + path + " nu poate fi citit.");
    std::stringstream buffer;
    buffer << in.rdbuf();
    QStringDecoder decode("windows-1250");
    const std::string text = QString(decode(QByteArray::fromStdString(buffer.str()))).toStdString();

    // The whole file first: each line's number and amount (a CR, an LF or both end a line).
    struct Line {
        int number;
        std::string marca, amount;
    };
    std::vector<Line> lines;
    int number = 0;
    for (size_t i = 0; i <= text.size();) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(i, end - i);
        ++number;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        i = end + 1;
        if (Trim(line).empty()) {
            if (end >= text.size()) break;
            continue;
        }
        // Characters, not bytes: the marca may hold letters of the code page.
        const QString q = QString::fromStdString(line);
        const std::string marca = Trim(q.left(6).toStdString());
        const std::string amount = Trim(q.mid(6, 8).toStdString());
        if (!rr::Decimal::parse(amount) || amount.find_first_of("eE") != std::string::npos)
            throw CarError("Linia " + std::to_string(number) + " a fisierului are suma \"" + amount +
                           "\", care nu este un numar.\nNu s-a importat nimic.");
        lines.push_back({number, marca, amount});
    }

    // The persons: by the number as written, else by its value when one person alone has it.
    const std::string& s = dm.prefixSchema;
    Result people = dm.db.exec("select id, marca from " + s + "personal where marca is not null");
    std::map<std::string, long long> exact;
    std::map<std::string, std::vector<long long>> byValue;
    auto value = [](const std::string& m) -> std::string {
        if (!WholeNumber(m) || m[0] == '-' || m[0] == '+') return {};
        const size_t nz = m.find_first_not_of('0');
        return nz == std::string::npos ? "0" : m.substr(nz);
    };
    for (int i = 0; i < people.rows(); ++i) {
        const long long id = std::stoll(people.text(i, 0));
        const std::string m = people.text(i, 1);
        exact.emplace(m, id);
        const std::string v = value(Trim(m));
        if (!v.empty()) byValue[v].push_back(id);
    }
    CarImportResult out;
    std::map<long long, std::string> amounts;   // the last line of each person
    std::vector<long long> order;
    for (const Line& l : lines) {
        long long id = 0;
        if (auto e = exact.find(l.marca); e != exact.end()) id = e->second;
        else if (auto v = byValue.find(value(l.marca)); !value(l.marca).empty() && v != byValue.end() && v->second.size() == 1)
            id = v->second.front();
        if (id == 0) {
            out.unmatched.push_back(l.marca);
            continue;
        }
        if (!amounts.count(id)) order.push_back(id);
        amounts[id] = l.amount;
    }

    // One transaction, the values bound.
    std::string ids = "{", sums = "{";
    for (size_t k = 0; k < order.size(); ++k) {
        ids += (k ? "," : "") + std::to_string(order[k]);
        sums += (k ? "," : "") + amounts[order[k]];
    }
    ids += "}";
    sums += "}";
    try {
        rr::data::Transaction tx(dm.db);
        dm.db.execParams("delete from " + s + "persoaneretineri where idpers = any($1::int[]) and luna = $2::int and "
                         "anul = $3::int and idretinere = $4::int",
                         {ids, dm.lunaCurenta, dm.anulCurent, idretinere});
        dm.db.execParams("insert into " + s + "persoaneretineri (idpers, luna, anul, idretinere, procent, suma) "
                         "select k.idpers, $3::int, $4::int, $5::int, 0, k.suma from unnest($1::int[], $2::numeric[]) "
                         "with ordinality k(idpers, suma, o) order by k.o",
                         {ids, sums, dm.lunaCurenta, dm.anulCurent, idretinere});
        tx.commit();
    } catch (const std::exception& e) {
        throw CarError(std::string("Importul nu a fost facut, nu s-a schimbat nimic:\n") + e.what());
    }
    out.imported = int(order.size());
    return out;
}

std::string CarImportMessage(const CarImportResult& result)
{
    if (result.unmatched.empty()) return {};
    std::string m = "Marcile din fisier care nu corespund niciunei persoane (liniile lor nu au fost importate):";
    for (const std::string& u : result.unmatched) m += "\n" + (u.empty() ? std::string("(goala)") : u);
    return m;
}

} // namespace rr::exchange
