#pragma once
// The signature block at the foot of every printed statement: a certification sentence and
// three lines of signers (their roles, their names, a dotted line to sign on), laid out in
// columns of characters. The company setting `semnaturiState` or the file text_stat.txt of
// the installation folder can replace the four lines.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::preview {

class Band;
class Report;

inline constexpr const char* kCertificationSentence = "Certificam corectitudinea si exactitatea datelor,";

struct Signer {
    std::string role;   // the person's `functia`; "Intocmit" for the last signer
    std::string name;   // prenume, a blank, nume
};

// The four lines, for the labels `certifica`, `QRLabel12`, `QRLabel13` and `QRLabel14`.
struct SignatureTexts {
    std::string certifica, roles, names, dots;
    bool operator==(const SignatureTexts&) const = default;
};

// The block from its three sources, in this order of precedence: a `semnaturiState` of four
// characters or more gives the four lines; else a text_stat.txt text of more than two
// characters does; else the certification sentence over the signers' columns (each signer
// gets lineWidth / number of signers characters; longer texts are cut). Only the first four
// lines of a text count; missing lines are empty.
SignatureTexts ComposeSignatureBlock(const std::string& semnaturiState, const std::string& textStat,
                                     const std::function<std::vector<Signer>()>& signers, int lineWidth);

// The signers of pay documents: the rows of `responsabili` with `declaratie` 0, in their order,
// each person found by `idpers` among the rows of `personal` (a person not found signs with
// empty texts). The filter set on tresponsabili is removed again and tPersonal is left on its
// row.
std::vector<Signer> ReadSigners(rr::data::Dataset& tresponsabili, rr::data::Dataset& tPersonal);

// text_stat.txt of the installation folder; the empty text when it is missing.
std::string ReadTextStat();

// The block of the open company (its `semnaturiState`, text_stat.txt, `tresponsabili` and
// `tPersonal` of the central data module).
SignatureTexts SignatureBlockOf(rr::data::Tdm& dm, int lineWidth);

// The names of the block's four labels: those of the pay documents unless a form names them
// otherwise.
using SignatureLabels = std::array<const char*, 4>;
inline constexpr SignatureLabels kSignatureLabels = {"certifica", "QRLabel12", "QRLabel13", "QRLabel14"};

// Adds the four labels of the block to a band, one under the other from y, in a fixed-pitch
// font, and fills them.
void AddSignatureBlock(Band& band, double y, double width, double fontSize = 8,
                       const SignatureLabels& names = kSignatureLabels);
void FillSignatureBlock(Report& report, const SignatureTexts& texts, const SignatureLabels& names = kSignatureLabels);
// The height of the block of AddSignatureBlock at a font size.
double SignatureBlockHeight(double fontSize = 8);

} // namespace rr::preview
