#pragma once
// The register of the month's payment orders ("OP") and cash deposit forms ("FV") of the
// company's obligations (table opeuri, each row of one month: luna, anul) and its printed
// payment list "Borderou de plati" (TqrBorderouOPFV). No window here: the register window, the
// entry dialog TfOpeuri and the date dialog TfSelData use these.
#include "data/Value.h"
#include "preview/Report.h"
#include "ground/Decimal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class MemoryDataset; }

namespace rr::contributions {

// The pay date the payment list proposes: day ziualichidarii of the working month when pay is
// made in the month itself, else of the month after (January of the next year after December);
// today when that is no date (day 31 of a 30-day month, a missing day).
rr::data::Date ProposedPaymentDate(int luna, int anul, int ziualichidarii, bool lichidareainluna, rr::data::Date today);

// One register row.
struct PaymentOrder {
    long long id = 0;
    std::string numar, beneficiar, iban, bic, banca, sucursala, explicatie;
    int zi = 0;
    std::optional<rr::Decimal> suma;
    bool fv = false;
};

// Why a row cannot be kept: an empty number, an empty amount, a payee IBAN failing its check
// digits (an empty IBAN is allowed: a cash deposit form may have none); nullopt when it can.
std::optional<std::string> PaymentOrderRefusal(const std::string& numar, const std::string& suma, const std::string& iban);
inline constexpr const char* kNoNumber = "Introduceti numarul ordinului de plata!";
inline constexpr const char* kNoAmount = "Introduceti suma!";
inline constexpr const char* kBadIban = "Codul IBAN al beneficiarului este gresit!";

// The month's rows by number.
std::vector<PaymentOrder> ReadMonthOrders(rr::data::Tdm& dm, int luna, int anul);

// The payer of the list: the company row's name, fiscal code, address and account.
struct Payer {
    std::string numefirma, cui, adresa, iban;
};
Payer PayerOf(rr::data::Tdm& dm);

// The payment list of the rows given, dated `date`; every line reads its values from its own row.
class TqrBorderouOPFV : public rr::preview::Report {
public:
    TqrBorderouOPFV(const Payer& payer, const std::vector<PaymentOrder>& orders, rr::data::Date date);
    ~TqrBorderouOPFV() override;
    rr::Decimal total() const { return total_; }

private:
    std::unique_ptr<rr::data::MemoryDataset> rows_;
    rr::Decimal total_;
};

// The date as the list prints it (dd.mm.yyyy).
std::string PaymentDateText(rr::data::Date d);

} // namespace rr::contributions
