#pragma once
// The bank payment file writer: the rows of one transfer to one bank written in that bank's
// layout (text ".txt", delimited ".csv" or dBASE from a template), as the bank's salary-card
// service imports them.

#include "data/Value.h"
#include "ground/Decimal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::bank {

struct TransferRow {            // one person to pay, in the transfer query's order
    std::string nume, nnume, prenume, cnp, marca, cont, nr_cont, conventie;
    long long idbanca = 0;
    rr::Decimal suma;
    bool hasNumePrenume = true; // false for kinds without nnume/prenume (layout 21 refuses them)
};

struct BankFileInput {
    int tipRaportare = 0;                 // the bank's layout
    std::string contBanca, codois;        // the bank's collecting account and OIS code
    rr::Decimal comision;                 // the bank's commission, percent
    bool comisionSuportat = false;        // "comision suportat de unitate"
    std::string numefirma, cui;           // the open company
    int ziualichidarii = 0;
    int luna = 0, anul = 0;
    std::vector<std::string> numeLuni;    // "", "Ianuarie", ... "Decembrie"
    bool ulbo = false;                    // the client switch of app.ini
    std::string paymentDetails;           // "Plata lichidare", "Plata avans", ...
    rr::data::Date dataAlimentarii;       // "Data alimentarii"
    std::string ordinPlata;               // "Ordin de plata"
    rr::Decimal total;                    // the transfer's total (layout 4)
    std::string folder;                   // the chosen folder
    std::string name;                     // the typed file name (text layouts)
    std::string templatesFolder;          // the installation's data folder (dBASE templates)
    std::vector<TransferRow> rows;
    // Added beside the fields above:
    std::string ibanCecDbf;               // the company setting "ibanCecDbf" (layout 2 with ulbo)
    std::string shortDateFormat = "d/M/yyyy"; // the user's short date, a QDate format (layouts 7, 14)
};

struct BankFileQuestions {              // what a layout asks the user (tests answer)
    std::function<std::optional<int>(const std::string& caption, const std::vector<std::string>& items)> choose;
};

struct BankFileResult {
    std::vector<std::string> files;       // the paths written
    // Added: the message to show after the save ("Salvarea incheiata cu succes!" for text
    // files, "Salvarea s-a incheiat cu succes!" for dBASE files; empty when the layout writes
    // nothing), and a failure that came after it (the copy in "rez" could not be written: the
    // file itself is saved whole), to show after the message; empty when none.
    std::string message;
    std::string laterFailure;
};

// Writes the payment file(s) of the layout. The typed name is trimmed and its blanks become
// "_"; a name holding a slash or a backslash is refused. Layouts 0, 9 and above 25 write
// nothing. Throws rr::data::DbError (or std::runtime_error) with the user's message on a
// refused name or a failed write, leaving no half file.
BankFileResult WriteBankFile(const BankFileInput& input, const BankFileQuestions& questions = {});

// The record amount of a row: the whole amount plus, when the company bears it, the
// commission rounded as the layouts round it.
rr::Decimal RecordAmount(const BankFileInput& input, const TransferRow& row);

// Layout 3's amount in lei and bani: the row's amount plus, when the company bears it, the
// commission rounded to bani.
rr::Decimal RecordAmountLei(const BankFileInput& input, const TransferRow& row);

// The rows whose account (`cont`, what the files carry) is not a valid IBAN, one line each:
// the name and the account as stored ("(fara cont)" for an empty one).
std::vector<std::string> RowsWithoutIban(const std::vector<TransferRow>& rows);

// The question asked before a file carrying such accounts is written.
std::string RowsWithoutIbanQuestion(const std::vector<std::string>& lines);

// The default file name offered to the clerk: "banca_<company>_<yyyy>_<mm>" with the
// company's name trimmed; its slashes and backslashes become "_".
std::string DefaultBankFileName(const BankFileInput& input);

// The layout writes text files (true) or dBASE files (false); nullopt for the layouts that
// write nothing (0, 9, above 25).
std::optional<bool> IsTextLayout(int tipRaportare, bool ulbo);

// The layout writes the bank's collecting account ("Iban colector", cont_banca) into the file
// as the payer's account.
bool WritesCollectorAccount(int tipRaportare, bool ulbo);

// Why the chosen bank's payment file cannot be written as the bank's row stands, naming the
// field of "Banci" the clerk sets; empty when it can. `layoutLabel` is the layout's caption in
// the banks editor ("" for none): no layout chosen (0 or above 25), the layout 9 that has no
// file, or a layout that writes the collecting account while it is empty.
std::string BankRowProblem(const std::string& bankName, int tipRaportare, const std::string& layoutLabel,
                           const std::string& contBanca, bool ulbo);

// The bank code of an IBAN: the four characters after the country and the check digits ("INGB"
// of "RO15INGB0000123456780001"), blanks left out, in capitals; "" for a shorter text.
std::string IbanBankCode(const std::string& iban);

// Of the company's accounts ("Date Societate"), the one that can stand for the empty collecting
// account of a bank: the first whose bank code is the code all the persons' accounts at that
// bank carry; nothing when those accounts carry no code or more than one, or no company
// account has it. The accounts are returned as typed, trimmed.
std::optional<std::string> CompanyAccountAtBank(const std::vector<std::string>& companyAccounts,
                                                const std::vector<std::string>& personAccounts);

// The question that proposes it for the bank's "Iban colector".
std::string CollectorFromCompanyQuestion(const std::string& bankName, const std::string& account);

// The message when the chosen kind of sum pays nobody at the chosen bank.
std::string NothingToPayMessage(const std::string& bankName, const std::string& paymentDetails);

// The pay day of the working month: day ziualichidarii of the month itself when pay is made
// in it, else of the month after (January of the next year after December); a day past the
// month's end is its last day, a day below 1 the first.
rr::data::Date PayDay(int luna, int anul, int ziualichidarii, bool lichidareainluna);

} // namespace rr::bank
