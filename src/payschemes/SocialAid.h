#pragma once
// The social aid paid to beneficiaries outside the payroll (tables ajutor_social,
// coasigurati_sociali, stat_social), without windows: the month's recompute and its transfer to
// card, each one transaction; the statement's query and its signature lines; the printed
// statement TqStatSocial. The month's amounts are the server's (calcul_stat_ajutor_social);
// see docs/social-aid.md.

#include "preview/SignatureBlock.h"
#include "statements/StatementLayouts.h"

#include <string>

namespace rr::data { class Tdm; }

namespace rr::payschemes {

// "&Recalculeaza": every beneficiary gets his row of the working month (made when missing),
// whose suma_calc becomes his amount due at the month's procent_social in whole lei and whose
// suma_card becomes 0. One transaction; the number of beneficiaries' rows written.
long long RecomputeSocialAid(rr::data::Tdm& dm);

// "Transfer pe card": every row of the working month gets as its card part the net amount of
// the statement (restplata) when the beneficiary's account has 3 characters or more, else 0.
// One transaction; the number of rows with a card part.
long long TransferSocialAidToCard(rr::data::Tdm& dm);

// The statement's rows of a month.
std::string SocialAidStatementSql(const std::string& prefixSchema, int luna, int anul);

// The four signature lines of the statement: with an empty text, the signers in columns of
// lineWidth / their number (the last one "Intocmit"); otherwise the text taken apart at its
// line feeds: certifica, S1 and S2 each the text before the next line feed (empty when none is
// left, the text then kept whole), S3 the text before the next line feed or all that is left.
rr::preview::SignatureTexts SocialAidSignature(const std::string& text,
                                               const std::function<std::vector<rr::preview::Signer>()>& signers,
                                               int lineWidth);

// "PENTRU LUNA " + the month's name in capitals + two blanks + the year.
std::string SocialAidPeriodText(rr::data::Tdm& dm);

// "STAT DE PLATA PERSOANE CU HANDICAP GRAV" over the rows of calcul_stat_ajutor_social (A4
// landscape): labels numefirma, text (the period), procent ("Procent de plata:" and the month's
// procent_social with "%"); the totals and the signature lines in its summary band.
class TqStatSocial : public rr::preview::Report {
public:
    TqStatSocial(rr::data::Tdm& dm, rr::data::Dataset* rows);
    static constexpr int kSignatureWidth = 90;
    static constexpr rr::preview::SignatureLabels kLabels = {"certifica", "S1", "S2", "S3"};
    // The company's name, the period and the month's percentage into their labels.
    void fillLabels();

private:
    rr::data::Tdm& dm_;
};

} // namespace rr::payschemes
